#include "Unit4.h"

TForm4::TForm4(const nuvelka::PlatformServices&, QWidget* parent) : QDialog(parent) {}

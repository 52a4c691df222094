#include "Unit5.h"

TForm5::TForm5(const nuvelka::PlatformServices&, QWidget* parent) : QDialog(parent) {}

#include "Unit3.h"

TForm3::TForm3(TForm1&, const nuvelka::PlatformServices&, QWidget* parent) : QDialog(parent) {}

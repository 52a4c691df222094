#include "Unit2.h"

TForm2::TForm2(const nuvelka::PlatformServices&, QWidget* parent) : QDialog(parent) {}

#pragma once
// The pictures compiled into nuvelka_ui (resources/resources.qrc), under
// ":/icons/". A static library's resources are linked into a program only
// when its code refers to them, so whoever shows them calls this first;
// further calls do nothing.
#include <QIcon>

void ensureNuvelkaResources();

// The program's icon, ":/icons/app.svg".
QIcon nuvelkaApplicationIcon();

#pragma once
// The pictures compiled into nuvelka_ui (resources/resources.qrc), under
// ":/icons/". A static library's resources are linked into a program only
// when its code refers to them, so whoever shows them calls this first;
// further calls do nothing.
#include <QIcon>

void ensureNuvelkaResources();

// The program's icon, rendered at the sizes window managers and docks ask for.
QIcon nuvelkaApplicationIcon();

// A 16-point picture of a button or tab, e.g. "browse" for
// ":/icons/rgba/browse.rgba", sharp at one and at two pixels per point.
QIcon nuvelkaPicture(const char* name);

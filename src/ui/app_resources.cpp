#include "app_resources.h"

void ensureNuvelkaResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

QIcon nuvelkaApplicationIcon()
{
    ensureNuvelkaResources();
    return QIcon(QStringLiteral(":/icons/app.svg"));
}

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
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/png/app-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon nuvelkaPicture(const char* name)
{
    ensureNuvelkaResources();
    // Both densities explicitly: Qt would add the @2x file only when the
    // whole application runs at twice the density, not for a second screen.
    const QString base = QStringLiteral(":/icons/png/") + QLatin1String(name);
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"), QSize(16, 16));
    icon.addFile(base + QStringLiteral("@2x.png"), QSize(32, 32));
    return icon;
}

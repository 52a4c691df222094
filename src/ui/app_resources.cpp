#include "app_resources.h"

#include "rgba_icon_engine.h"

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
    QList<std::pair<int, QString>> files;
    // Window managers take every size the icon has; larger ones come from
    // the desktop entry's icon theme.
    for (int size : {16, 24, 32, 48, 64, 128})
        files.append({size, QStringLiteral(":/icons/rgba/app-%1.rgba").arg(size)});
    return QIcon(new nuvelka::RgbaIconEngine(files));
}

QIcon nuvelkaPicture(const char* name)
{
    ensureNuvelkaResources();
    const QString base = QStringLiteral(":/icons/rgba/") + QLatin1String(name);
    return QIcon(new nuvelka::RgbaIconEngine(
        {{16, base + QStringLiteral(".rgba")}, {32, base + QStringLiteral("@2x.rgba")}}));
}

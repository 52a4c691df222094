#include "app_resources.h"

#include "png_icon_engine.h"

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
        files.append({size, QStringLiteral(":/icons/png/app-%1.png").arg(size)});
    return QIcon(new nuvelka::PngIconEngine(files));
}

QIcon nuvelkaPicture(const char* name)
{
    ensureNuvelkaResources();
    const QString base = QStringLiteral(":/icons/png/") + QLatin1String(name);
    return QIcon(new nuvelka::PngIconEngine(
        {{16, base + QStringLiteral(".png")}, {32, base + QStringLiteral("@2x.png")}}));
}

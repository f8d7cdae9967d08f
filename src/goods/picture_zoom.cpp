/*
 * Maps a zoom level to a fixed factor table and steps the level within its ends. It also turns the
 * factor into a percentage, a scaled size and a centring offset.
 */
#include "goods/picture_zoom.h"

#include <QtMath>

double PictureZoom::factorOf(int level)
{
    static constexpr double factors[] = {0.05, 0.07, 0.1, 0.15, 0.2, 0.3, 0.5, 0.7, 1.0, 1.5, 2, 3, 5, 7, 10};
    // Out-of-range levels are clamped before indexing, so level 0 reads 0.05 and level 20 reads
    // 10.
    return factors[qBound(MinLevel, level, MaxLevel) - 1];
}

void PictureZoom::zoomIn()
{
    m_level = qMin(m_level + 1, MaxLevel);
}

void PictureZoom::zoomOut()
{
    m_level = qMax(m_level - 1, MinLevel);
}

QString PictureZoom::percentText() const
{
    return QString::number(qRound(factor() * 100)) + QLatin1Char('%');
}

QSize PictureZoom::scaled(const QSize& picture) const
{
    if (picture.isEmpty())
        return {};
    // A 3×2 picture at 0.05 rounds to 0×0, which is raised to 1×1.
    return {qMax(1, qRound(picture.width() * factor())), qMax(1, qRound(picture.height() * factor()))};
}

QPoint PictureZoom::placement(const QSize& viewport, const QSize& panel)
{
    const auto axis = [](int room, int length) { return length < room ? (room - length) / 2 : 0; };
    return {axis(viewport.width(), panel.width()), axis(viewport.height(), panel.height())};
}

#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// The zoom of the picture viewer: a level 1 to 15 into the factors 0.05, 0.07, 0.1, 0.15, 0.2, 0.3,
// 0.5, 0.7, 1, 1.5, 2, 3, 5, 7, 10; level 9 is the actual size. "放大" is enabled below level 15,
// "缩小" above level 1.
class PictureZoom {
public:
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 15;
    static constexpr int ActualSizeLevel = 9;

    static double factorOf(int level);

    int level() const { return m_level; }
    double factor() const { return factorOf(m_level); }
    bool canZoomIn() const { return m_level < MaxLevel; }
    bool canZoomOut() const { return m_level > MinLevel; }
    // "放大" / "缩小": one level up or down, never past the ends.
    void zoomIn();
    void zoomOut();
    // "原始尺寸", Space, Backspace, "/", a newly loaded picture and full screen: level 9.
    void reset() { m_level = ActualSizeLevel; }

    // Status panel 3: the factor as a whole percentage, "150%".
    QString percentText() const;
    // The panel that shows the picture: its size times the factor (at least one pixel a side).
    QSize scaled(const QSize& picture) const;
    // Where the panel sits in the scroll box: centred on each axis where it fits, at 0 where it does
    // not, so that the scroll bars reach all of it.
    static QPoint placement(const QSize& viewport, const QSize& panel);

private:
    int m_level = ActualSizeLevel;
};

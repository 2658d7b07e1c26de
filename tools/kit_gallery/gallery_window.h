#pragma once

#include <QWidget>

class QScrollArea;

namespace oravela {

class AppSegmentedBar;

namespace gallery {

// The gallery program's window: a light/dark switch over the scrolling gallery page.
class GalleryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    QWidget* gallery() const { return m_gallery; }
    void setDark(bool dark);

private:
    void showThemeSwitch(bool dark);

    AppSegmentedBar* m_themeSwitch;
    QScrollArea* m_scroll;
    QWidget* m_gallery;
};

} // namespace gallery

} // namespace oravela

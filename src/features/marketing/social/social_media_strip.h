#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace oravela {

class BusySpinner;
class SocialMediaList;
class SocialMediaTile;

// The post form's media row: the hint once there are two items, the tiles in the list's order (scrolling
// sideways) and the add tile, which reads "Enviando…" and does nothing while an upload runs. A tile dropped
// on another's place takes that place.
class SocialMediaStrip : public QWidget
{
    Q_OBJECT

public:
    SocialMediaStrip(SocialMediaList* media, QWidget* parent = nullptr);

    void setUploading(bool uploading);
    QList<SocialMediaTile*> tiles() const;
    QToolButton* addTile() const { return m_add; }
    // Where a tile dropped at `x` (in the row's coordinates) goes.
    int dropRowAt(int x) const;

Q_SIGNALS:
    void addRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    SocialMediaList* m_media;
    QLabel* m_hint = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    QToolButton* m_add = nullptr;
    BusySpinner* m_spinner = nullptr;
};

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "core/widgets/page/page_status.h"

#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppIconButton;
class CountBadge;
class PageScaffold;

// The catalogue of learning tracks, each card showing how far this user got; a tap moves to the track.
class AcademyScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AcademyScreen(QWidget* parent = nullptr);

    void load();
    PageStatus pageStatus() const;

signals:
    void navigationRequested(const QString& path);

private:
    void build();
    void redraw();
    QWidget* card(const QJsonObject& track);

    JsonList m_tracks;
    bool m_loading = true;
    bool m_failed = false;
    int m_ticket = 0;
    PageScaffold* m_scaffold = nullptr;
    CountBadge* m_count = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
};

} // namespace oravela

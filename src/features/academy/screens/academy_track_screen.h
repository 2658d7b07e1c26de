#pragma once

#include "core/json/json_read.h"
#include "core/widgets/page/page_status.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppIconButton;
class PageScaffold;
class StatusBadge;

// A single track: how far the user got, the certificate when the service issued one, and a tile per
// lesson to open its material in the browser or report it done (the service then answers the new figures).
class AcademyTrackScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AcademyTrackScreen(QString trackId, QWidget* parent = nullptr);

    // `done` runs once this load has ended, however it ended.
    void load(std::function<void()> done = {});
    void complete(const QJsonObject& lesson);
    PageStatus pageStatus() const;
    const QSet<QString>& completing() const { return m_completing; }

signals:
    void navigationRequested(const QString& path);

private:
    void build();
    void redraw();
    void redrawBody();
    QWidget* progressHeader(int progress);
    QWidget* certificateCard(const QJsonObject& certificate);
    QWidget* lessonTile(const QJsonObject& lesson);
    QWidget* lessonButtons(const QJsonObject& lesson, QWidget* parent);

    QString m_trackId;
    std::optional<QJsonObject> m_track;
    JsonList m_lessons;
    std::optional<QJsonObject> m_certificate;
    bool m_loading = true;
    bool m_failed = false;
    int m_ticket = 0;
    QSet<QString> m_completing;
    PageScaffold* m_scaffold = nullptr;
    StatusBadge* m_badge = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace oravela

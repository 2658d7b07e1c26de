#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

#include <utility>

namespace oravela {

class AppIconButton;
class PageHeader;
class PageScaffold;

// The results of one NPS survey at "/marketing/nps/:id": its NPS with the zone, the answers by band, the
// distribution of the scores and the recent answers. The survey and its results load as one.
class NpsResultsScreen : public QWidget
{
    Q_OBJECT

public:
    using Loaded = std::pair<QJsonObject, QJsonObject>;

    NpsResultsScreen(QString surveyId, QWidget* parent = nullptr);
    ~NpsResultsScreen() override;

    void load();
    const LoadState<Loaded>& state() const { return m_load; }
    PageScaffold* scaffold() const { return m_scaffold; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void redraw();
    void fillContent(const QJsonObject& results);
    QWidget* buildKpis(const QJsonObject& breakdown);
    QWidget* buildResponses(const QJsonObject& results);

    QString m_id;
    LoadState<Loaded> m_load;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppIconButton* m_refresh = nullptr;
};

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QMenu;

namespace oravela {

class AppCreateButton;
class AppIconButton;
class MarketingRecordCards;
class PageScaffold;

// The NPS surveys at "/marketing/nps": each survey's status, link and answers, with its results, its
// general or a patient's link, editing and deletion; "Nova pesquisa" for who may change marketing.
class NpsSurveysScreen : public QWidget
{
    Q_OBJECT

public:
    explicit NpsSurveysScreen(QWidget* parent = nullptr);
    ~NpsSurveysScreen() override;

    void load();
    const LoadState<JsonList>& state() const { return m_load; }
    MarketingRecordCards* cards() const { return m_cards; }
    PageScaffold* scaffold() const { return m_scaffold; }
    bool canWrite() const;
    bool canDelete() const;

    void openResults(const QString& id);
    void showLink(const QJsonObject& survey, const std::optional<QString>& patientId);
    void sendToPatient(const QJsonObject& survey);
    void editSurvey(const QJsonObject& survey);
    void deleteSurvey(const QString& id);
    void openSurveyDialog(std::optional<QJsonObject> existing);

private:
    void redraw();
    void rebuildHeader();
    void rebuildEmptyState();
    void fillMenu(QMenu& menu, const QJsonObject& survey);
    AppCreateButton* makeCreateButton();
    void setSaving(bool saving);

    LoadState<JsonList> m_load;
    bool m_saving = false;
    // The records whose deletion is asked or on its way: pressing Excluir again meanwhile does nothing.
    QSet<QString> m_deleting;
    PageScaffold* m_scaffold = nullptr;
    MarketingRecordCards* m_cards = nullptr;
    AppIconButton* m_refresh = nullptr;
    QList<QPointer<AppCreateButton>> m_createButtons;
};

QString npsSurveySubtitle(const QJsonObject& survey);

} // namespace oravela

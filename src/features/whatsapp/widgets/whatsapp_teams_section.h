#pragma once

#include "core/api/latest_value_writer.h"
#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class AppSwitchRow;
class EmptyState;
class ErrorState;
class WhatsAppSectionPages;

// The attendance teams of the WhatsApp inbox and the first-responder rule. Loads its own data; a first
// load that fails shows the error with a retry (the rule stays untouchable until the teams are known). The
// rule saves as it moves, one write at a time; a refusal puts it back with the reason.
class WhatsAppTeamsSection : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppTeamsSection(QWidget* parent = nullptr);
    ~WhatsAppTeamsSection() override;

    bool isLoading() const { return m_loading; }
    bool hasLoaded() const { return m_loaded; }
    const JsonList& teams() const { return m_teams; }
    AppSwitchRow* autoAssignRow() const { return m_autoAssign; }
    ErrorState* errorState() const;
    bool isWritingRule() const { return m_writer->isWriting(); }

    QCoro::Task<> load();
    QCoro::Task<> showTeamDialog(std::optional<QJsonObject> team);
    QCoro::Task<> deleteTeam(QJsonObject team);
    // "Ana Lima, Bruno Costa", or "Sem membros".
    static QString membersLabel(const QJsonObject& team);

private:
    QWidget* buildContent();
    void redraw();
    void rebuildCards(bool canWrite, bool canDelete);

    JsonList m_teams;
    JsonList m_members;
    bool m_loading = true;
    bool m_loaded = false;
    quint64 m_loadNumber = 0;
    std::unique_ptr<LatestValueWriter<bool>> m_writer;
    WhatsAppSectionPages* m_pages = nullptr;
    AppSwitchRow* m_autoAssign = nullptr;
    AppCreateButton* m_create = nullptr;
    EmptyState* m_empty = nullptr;
    EmptyState* m_emptyReadOnly = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    // What the cards were made for: a redraw that changes none of it leaves them with the focus.
    struct CardsShown
    {
        JsonList teams;
        bool canWrite = false;
        bool canDelete = false;
        bool operator==(const CardsShown&) const = default;
    };
    std::optional<CardsShown> m_cardsShown;
};

} // namespace oravela

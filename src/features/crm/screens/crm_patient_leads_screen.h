#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QListView;

namespace oravela {

class AppIconButton;
class CountBadge;
class CrmPatientLeadsState;
class CrmRegistrationRowDelegate;
class FilterBar;
class JsonRecordModel;
class PageScaffold;
enum class CrmRegistrationPart;

// "Cadastros em aberto" ("/crm/cadastros"): the patient records marked "Lead", which the patients list does
// not show. Each opens its record, talks on WhatsApp or is promoted to a regular patient.
class CrmPatientLeadsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CrmPatientLeadsScreen(QWidget* parent = nullptr);
    ~CrmPatientLeadsScreen() override;

    CrmPatientLeadsState& pageState() const { return *m_state; }
    QListView* list() const { return m_list; }
    CrmRegistrationRowDelegate* rowDelegate() const { return m_delegate; }

    void promote(const QJsonObject& patient);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildList();
    void redraw();
    void refreshHeader();
    void refreshEmptyState();
    void openRecord(const QJsonObject& patient);
    void onRowPart(const QJsonObject& patient, CrmRegistrationPart part);
    void openRowMenu(const QModelIndex& index);
    void promoteEnded(bool reloaded);
    QCoro::Task<> promoteFlow(QJsonObject patient);

    CrmPatientLeadsState* m_state;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppIconButton* m_refresh = nullptr;
    QListView* m_list = nullptr;
    JsonRecordModel* m_model = nullptr;
    CrmRegistrationRowDelegate* m_delegate = nullptr;
    std::optional<bool> m_shownSearchEmpty;
    // The name of a promotion whose reload runs, told once the list is back.
    std::optional<QString> m_promoted;
    // A promotion asked or on its way: another press waits for its end.
    bool m_promoting = false;
    CountBadge* m_count = nullptr;
};

} // namespace oravela

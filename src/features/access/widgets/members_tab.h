#pragma once

#include "core/json/json_read.h"
#include "features/access/models/access_member_rules.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QKeyEvent;
class QListView;

namespace oravela {

class CountBadge;
class EmptyState;
class JsonRecordModel;
class MemberRowDelegate;
class PageBody;

// What the members tab calls back; every write and notice belongs to the page.
struct MembersTabActions
{
    std::function<void(const QJsonObject&)> openProfile;
    std::function<void(const QJsonObject&)> remove;
    std::function<void(const QJsonObject&)> transfer;
    std::function<void(const QJsonObject&)> resend;
    std::function<void()> openOwnProfile;
    std::function<void()> retry;
};

// "Membros": the clinic's team as a searchable list (name, e-mail or role label), each row with the
// member's state, role, units and the actions the viewer may take on that member.
class MembersTab : public QWidget
{
    Q_OBJECT

public:
    MembersTab(MembersTabActions actions, QWidget* parent = nullptr);

    // `failure`: why the list could not be loaded, shown with a retry while there is nothing to show.
    void setMembers(bool loading, const JsonList& members, const MemberViewer& viewer, const QString& failure = {});
    JsonList shownMembers() const;
    QListView* list() const { return m_list; }
    QLineEdit* search() const { return m_search; }
    MemberRowDelegate* delegate() const { return m_delegate; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMembers();
    void followWidth(bool compact);
    void openMenu(const QJsonObject& member, const QPoint& below);
    void tap(const QJsonObject& member);
    // The keyboard's way to the painted rows: Enter taps the current row, the menu key opens its action.
    bool keyPressed(const QKeyEvent& press);
    void runEntry(const QString& value, const QJsonObject& member);

    MembersTabActions m_actions;
    JsonList m_members;
    bool m_loading = true;
    bool m_shown = false;
    QString m_failure;
    QLineEdit* m_search;
    QWidget* m_countSlot;
    CountBadge* m_count = nullptr;
    PageBody* m_body;
    EmptyState* m_empty;
    QListView* m_list;
    JsonRecordModel* m_model;
    MemberRowDelegate* m_delegate;
};

} // namespace oravela

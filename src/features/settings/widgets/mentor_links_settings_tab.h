#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>

class QPushButton;

namespace oravela {

class PageScaffold;
struct MentorDialogAnswer;
class SettingsCard;

// "Vínculos": the clinic's mentorship and partner links. Only the owner changes them (request by code,
// accept or refuse an invitation, break a link); anyone may read them and open what the mentor published.
// Agreements carry the terms shown and a face photo as proof of who signed. One action at a time; each one
// is followed by a fresh list.
class MentorLinksSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit MentorLinksSettingsTab(QWidget* parent = nullptr);
    ~MentorLinksSettingsTab() override;

    void load();
    // {links, consent, is_owner} of the last load that succeeded.
    const LoadState<QJsonObject>& state() const { return m_state; }
    bool isOwner() const;
    bool isBusy() const { return m_busy; }

    void addLink();
    void acceptInvite(const QJsonObject& link);
    void rejectInvite(const QJsonObject& link);
    void revokeLink(const QJsonObject& link);
    void showDeliverables(const QJsonObject& link);

private:
    void loaded(std::exception_ptr error);
    void redraw();
    void rebuildHeader(bool owner);
    void rebuildRows();
    QWidget* buildRow(const QJsonObject& link, QWidget* parent);
    QPushButton* rowButton(const QString& label, QWidget* parent);
    void setBusy(bool busy);
    // Notice of a finished action: the reply's "message", else `fallback`; then a reload.
    void finishAction(const QJsonObject& reply, const QString& fallback);
    void endAction(const MentorDialogAnswer& answer, const QString& fallback);
    QJsonObject consent() const;

    LoadState<QJsonObject> m_state;
    bool m_busy = false;
    PageScaffold* m_scaffold = nullptr;
    QWidget* m_ownerNote = nullptr;
    SettingsCard* m_rows = nullptr;
    QList<QPointer<QWidget>> m_buttons;
    std::optional<bool> m_shownOwner;
};

} // namespace oravela

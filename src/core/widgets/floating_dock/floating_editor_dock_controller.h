#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

// One editor floating above the pages. `view` is whatever the opener built (the rich-text editor, a
// form); `hasUnsavedText` lets a clinic switch ask before throwing its text away.
struct FloatingEditorSession
{
    QString id;
    QString title;
    std::optional<QString> ownerKey;
    QPointer<QWidget> view;
    bool minimized = false;
    std::function<bool()> hasUnsavedText;
};

struct FloatingEditorOpenOptions
{
    bool minimized = false;
    // Made with floatingEditorOwnerKey: one editor per owner.
    std::optional<QString> ownerKey = std::nullopt;
    std::function<bool()> hasUnsavedText = {};
};

// The editors floating above the pages, in opening order; at most one is expanded, the others are pills.
// Owns the hosted views until a dock takes them (then the dock's layers do).
class FloatingEditorDockController : public Notifier
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget*(const QString& id)>;

    using Notifier::Notifier;
    ~FloatingEditorDockController() override;

    QString open(const Builder& builder, const QString& title, const FloatingEditorOpenOptions& options = {});
    void restore(const QString& id);
    void minimize(const QString& id);
    void setTitle(const QString& id, const QString& title);
    void close(const QString& id);
    void closeOwner(const QString& ownerKey);
    void clear();

    const QList<FloatingEditorSession>& sessions() const { return m_sessions; }
    const FloatingEditorSession* sessionOf(const QString& ownerKey) const;
    const FloatingEditorSession* session(const QString& id) const;
    bool isEmpty() const { return m_sessions.isEmpty(); }
    bool hasUnsavedText() const;

private:
    FloatingEditorSession* find(const QString& id);
    void minimizeOthers(const QString& id);

    QList<FloatingEditorSession> m_sessions;
    int m_nextId = 0;
};

// "user|clinic:owner": an editor of one user in one clinic is never offered to another.
QString floatingEditorOwnerKey(const QString& userAndClinic, const QString& owner);

extern const Provider<FloatingEditorDockController> floatingEditorDockProvider;

} // namespace oravela

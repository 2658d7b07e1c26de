#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace oravela {

class DocumentComposer;
class DraftAutosaver;

// The composer's draft: kept on this computer under the signed-in user and clinic and at the service, one
// per patient and kind, written 800 ms after the last change and at once when the composer closes.
class ComposerDrafts : public QObject
{
    Q_OBJECT

public:
    explicit ComposerDrafts(DocumentComposer* composer);

    void schedule();
    void flush();
    // The text was saved or thrown away: both copies go.
    void discard();
    void dispose();
    // What the composer would keep now: nothing when nothing unsaved is written.
    QJsonObject snapshot() const;
    // At start: the stored draft goes back unless the user started typing first; an empty one is dropped.
    QCoro::Task<> restore();
    // Something was typed: a draft that comes back later stays out.
    void noteTyping() { m_typed = true; }
    bool typed() const { return m_typed; }

private:
    bool writes() const;

    QPointer<DocumentComposer> m_composer;
    DraftAutosaver* m_autosaver = nullptr;
    bool m_typed = false;
};

} // namespace oravela

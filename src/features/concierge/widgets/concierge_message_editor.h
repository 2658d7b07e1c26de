#pragma once

#include "features/concierge/models/concierge_editor_rules.h"
#include "features/concierge/models/concierge_message_draft.h"

#include <QFrame>

#include <functional>

class QPlainTextEdit;

namespace oravela {

// The kinds of file a message may carry.
enum class ConciergeAttachmentKind { image, video, document, audio };

struct ConciergeMessageEditorInputs
{
    QString title;
    std::shared_ptr<ConciergeMessageDraft> draft;
    bool readOnly = false;
    bool removable = false;
    QList<ConciergeVariable> variables;
    std::function<void()> remove;
    std::function<void(ConciergeAttachmentKind)> attach;
    // After the attachment or its audio mode changed.
    std::function<void()> changed;
};

// Editor of a single outgoing message: text field, attach menu or attached file, and the voice/file switch
// for audio. Typing updates the draft directly.
class ConciergeMessageEditor : public QFrame
{
    Q_OBJECT

public:
    ConciergeMessageEditor(ConciergeMessageEditorInputs inputs, QWidget* parent);

    QPlainTextEdit* field() const { return m_field; }

private:
    void addHeader();
    void addActions();
    void addAttachment();

    ConciergeMessageEditorInputs m_inputs;
    QPlainTextEdit* m_field = nullptr;
};

} // namespace oravela

#pragma once

#include "core/json/json_read.h"
// QPointer's conversion in editor() needs the whole class.
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class BusyButtonIcon;
class BusySpinner;
class FlowLayout;
class RichTextController;
class SocialInboxState;

// The answer box under the thread: the e-mail's pending attachments, the rich-text editor on the selected
// conversation's own draft, and the attach button, the signature choice (e-mail) and "Enviar".
// Ctrl+Enter sends.
class SocialComposer : public QWidget
{
    Q_OBJECT

public:
    explicit SocialComposer(SocialInboxState& state, QWidget* parent = nullptr);

    // The selected conversation changed, or its draft was started again.
    void rebuildEditor();
    // The flags or the pending attachments changed.
    void refresh();

    RichTextEditor* editor() const { return m_editor; }
    AppIconButton* attachButton() const { return m_attach; }
    QCheckBox* signatureBox() const { return m_signature; }
    QPushButton* sendButton() const { return m_send; }
    QWidget* pendingChips() const { return m_pending; }

private:
    QString channel() const;
    void rebuildPending();

    SocialInboxState& m_state;
    QVBoxLayout* m_column;
    QWidget* m_pending;
    FlowLayout* m_pendingFlow;
    // What the chips in m_pendingFlow were made for.
    JsonList m_chipFiles;
    bool m_chipsSending = false;
    QPointer<RichTextEditor> m_editor;
    std::shared_ptr<RichTextController> m_draft;
    AppIconButton* m_attach;
    BusySpinner* m_uploading;
    QCheckBox* m_signature;
    QPushButton* m_send;
    BusyButtonIcon* m_sendBusy;
};

} // namespace oravela

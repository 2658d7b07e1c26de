/*
 * Builds the editor of one message draft: title, text, the attach menu and variable button, and
 * the attached file with its audio mode. The draft is shared with the caller, and edits are
 * written straight into it. Which parts exist is decided once, in the constructor, from the draft
 * and the read-only flag. Changes to the attachment or audio mode therefore end in the changed
 * callback, as nothing here rebuilds the parts.
 */
#include "features/concierge/widgets/concierge_message_editor.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/menu_chip.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/concierge/concierge_variable_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oravela {

ConciergeMessageEditor::ConciergeMessageEditor(ConciergeMessageEditorInputs inputs, QWidget* parent)
    : QFrame(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("conciergeMessageEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    // The three add methods append to layout(), so the column must be installed before the first
    // of them runs. Their order is the order on screen.
    addHeader();
    m_field = new QPlainTextEdit(m_inputs.draft->text, this);
    m_field->setObjectName(QStringLiteral("conciergeMessageText"));
    // Tab leaves the field instead of typing a tab character, which keeps the dialog usable from
    // the keyboard.
    m_field->setTabChangesFocus(true);
    const int line = m_field->fontMetrics().lineSpacing();
    // Between four and eight lines of text: with a line spacing of 16 that is 82 to 146 pixels.
    // Longer text scrolls inside the field.
    m_field->setMinimumHeight(line * 4 + 18);
    m_field->setMaximumHeight(line * 8 + 18);
    m_field->setEnabled(!m_inputs.readOnly);
    // Typing does not call changed. The connection is made after the field got its initial text,
    // so filling it does not write back to the draft.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] { m_inputs.draft->text = m_field->toPlainText(); });
    column->addWidget(m_field);
    if (!m_inputs.readOnly)
        addActions();
    // Checked apart from readOnly: a read-only message still shows its file, without the button to
    // remove it.
    if (m_inputs.draft->attachmentFileId)
        addAttachment();
}

void ConciergeMessageEditor::addHeader()
{
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(m_inputs.title, this);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("label"));
    row->addWidget(title, 1);
    if (!m_inputs.readOnly && m_inputs.removable) {
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover mensagem"), this, 18, 32);
        remove->setObjectName(QStringLiteral("conciergeMessageRemove"));
        // The lambda holds its own copy of the callback, so the click does not read m_inputs.
        connect(remove, &QAbstractButton::clicked, this, [remove = m_inputs.remove] { remove(); });
        row->addWidget(remove);
    }
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Needs m_field to exist already, because the variable button is given that field.
void ConciergeMessageEditor::addActions()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // A message carries one file: while it has one, the attach button is not built, and the file
    // must be removed before another can be chosen.
    if (!m_inputs.draft->attachmentFileId) {
        auto* attach = new MenuChip(QStringLiteral("attach_file"), QStringLiteral("Anexar"), this);
        attach->setObjectName(QStringLiteral("conciergeAttach"));
        attach->setToolTip(QStringLiteral("Anexar"));
        // A second file while this one uploads would race it for the same message.
        attach->setEnabled(!m_inputs.draft->uploading);
        const QList<QPair<QString, ConciergeAttachmentKind>> kinds { { QStringLiteral("Foto"),
                                                                         ConciergeAttachmentKind::image },
            { QStringLiteral("Vídeo"), ConciergeAttachmentKind::video },
            { QStringLiteral("Documento"), ConciergeAttachmentKind::document },
            { QStringLiteral("Áudio"), ConciergeAttachmentKind::audio } };
        // The menu passes just the chosen kind on; picking and uploading the file is left to the
        // attach callback.
        for (const auto& [label, kind] : kinds)
            attach->menu()->addAction(label, this, [attach = m_inputs.attach, kind] { attach(kind); });
        row->addWidget(attach);
    }
    row->addWidget(new ConciergeVariableButton(m_field, m_inputs.variables, this));
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void ConciergeMessageEditor::addAttachment()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* row = new QHBoxLayout;
    auto* clip = new QLabel(this);
    clip->setPixmap(iconPixmap(u"attach_file", appColors().inkMuted, 16));
    row->addWidget(clip);
    // A file without a stored name is still listed, under a general word.
    auto* name = new ElidedLabel(m_inputs.draft->attachmentName.value_or(QStringLiteral("Anexo")), this);
    name->setObjectName(QStringLiteral("conciergeAttachmentName"));
    row->addWidget(name, 1);
    if (!m_inputs.readOnly) {
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover anexo"), this, 16, 28);
        remove->setObjectName(QStringLiteral("conciergeAttachmentRemove"));
        connect(remove, &QAbstractButton::clicked, this, [this] {
            // The draft is updated before the callback, so whoever handles changed reads a draft
            // without a file. The id decides whether there is an attachment; the name is cleared
            // along with it. The audio mode is left as it was.
            m_inputs.draft->attachmentFileId.reset();
            m_inputs.draft->attachmentName.reset();
            m_inputs.changed();
        });
        row->addWidget(remove);
    }
    column->addLayout(row);
    const bool audio = m_inputs.draft->toMessage().isAudio();
    if (audio) {
        // Any mode other than "file" counts as voice, an empty one included, so one of the two
        // segments is always selected.
        const bool voice = m_inputs.draft->audioMode != u"file";
        // Read only, the segment gets no onTap and the draft cannot change through it. Otherwise
        // the mode is stored first and changed is called after.
        const auto segment = [this](const QString& label, const QString& mode, bool selected) {
            AppSegmentedItem item { label, selected };
            if (!m_inputs.readOnly) {
                item.onTap = [this, mode] {
                    m_inputs.draft->audioMode = mode;
                    m_inputs.changed();
                };
            }
            return item;
        };
        auto* choice
            = new AppSegmentedBar({ segment(QStringLiteral("Mensagem de voz"), QStringLiteral("voice"), voice),
                                      segment(QStringLiteral("Arquivo (mp3)"), QStringLiteral("file"), !voice) },
                this);
        choice->setObjectName(QStringLiteral("conciergeAudioMode"));
        choice->setEnabled(!m_inputs.readOnly);
        column->addWidget(choice, 0, Qt::AlignLeft);
    }
    // Both conditions matter: an image whose draft holds the mode "voice" still gets the second
    // text, because audio is false.
    auto* hint = makeWrappedLabel(audio && m_inputs.draft->audioMode != u"file"
            ? QStringLiteral("A mensagem de voz não aceita legenda: o texto sai primeiro e o áudio logo em seguida.")
            : QStringLiteral("O anexo vai junto com esta mensagem."),
        this, "muted");
    hint->setObjectName(QStringLiteral("conciergeAttachmentHint"));
    column->addWidget(hint);
}

} // namespace oravela

/*
 * Builds the answer box and keeps it in step with the inbox state. rebuildEditor swaps in an
 * editor on the current draft and ends in refresh; refresh sets the buttons from the channel and
 * the flags and ends in rebuildPending, which redraws the attachment chips when they differ.
 * Clicks and Ctrl+Enter go the other way, straight to m_state.composer(), so the buttons and chips
 * change only on the next of those calls. The one thing shared with the state beyond that is the
 * draft, held by shared pointer while an editor works on it.
 */
#include "features/marketing/social/social_composer.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/send_on_ctrl_enter.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/marketing/social/social_inbox_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SocialComposer::SocialComposer(SocialInboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_column(new QVBoxLayout(this))
    , m_pending(new QWidget(this))
    , m_pendingFlow(new FlowLayout(m_pending, 6, 4))
    , m_attach(new AppIconButton(AppIconKind::attachFile, QStringLiteral("Anexar arquivo"), this, 20, 36))
    , m_uploading(new BusySpinner(18, appColors().sage700, this))
    , m_signature(new QCheckBox(QStringLiteral("Assinatura"), this))
    , m_send(makeFilledButton(QString(), this))
{
    setObjectName(QStringLiteral("socialComposer"));
    m_column->setContentsMargins(12, 8, 12, 8);
    m_column->setSpacing(6);
    m_pendingFlow->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_pending);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_attach);
    row->addWidget(m_uploading);
    m_signature->setToolTip(QStringLiteral("Incluir minha assinatura"));
    // Set before toggled is connected below, so taking over the state's choice isn't written back
    // as if the user had made it.
    m_signature->setChecked(m_state.composer().signature());
    row->addWidget(m_signature);
    row->addStretch(1);
    m_send->setObjectName(QStringLiteral("socialSend"));
    m_send->setIcon(themedIcon(u"send", Qt::white));
    m_send->setToolTip(QStringLiteral("Enviar (Ctrl+Enter)"));
    m_sendBusy = new BusyButtonIcon(m_send, Qt::white);
    row->addWidget(m_send);
    m_column->addLayout(row);
    connect(m_attach, &QAbstractButton::clicked, this, [this] { m_state.composer().pickAttachment(this); });
    connect(m_signature, &QCheckBox::toggled, this, [this](bool on) { m_state.composer().setSignature(on); });
    connect(m_send, &QPushButton::clicked, this, [this] { m_state.composer().send(); });
    // Last, since it ends in refresh(), which touches the widgets above and m_sendBusy, set only
    // in this body.
    rebuildEditor();
}

// Empty without a selection, which then counts as "not e-mail" wherever it is compared.
QString SocialComposer::channel() const { return readText(m_state.selected().value_or(QJsonObject()), u"channel"); }

void SocialComposer::rebuildEditor()
{
    if (m_editor) {
        // Deleted later: the send may come from the editor's own key press; its draft lives as long as it.
        m_editor->hide();
        // The editor was given a bare pointer to the controller, and the next assignment to
        // m_draft may drop its last owner once the state has started a fresh draft. The copy in
        // this empty lambda goes away with the connection, after the editor's own destructor has
        // run.
        connect(m_editor, &QObject::destroyed, this, [kept = m_draft] {});
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    // No draft means no conversation is selected: the box then stays without an editor, and
    // refresh() still brings the buttons and chips up to date.
    m_draft = m_state.composer().draft();
    if (!m_draft) {
        refresh();
        return;
    }
    const QString key = channel();
    RichTextEditorOptions options;
    options.placeholder = key == u"phone" || key == u"in_person" ? QStringLiteral("Registrar mensagem enviada (manual)")
                                                                 : QStringLiteral("Escreva uma resposta…");
    options.minHeight = 64;
    options.maxHeight = 180;
    options.denseToolbar = true;
    options.showLink = key == u"email";
    m_editor = new RichTextEditor(m_draft.get(), options, this);
    m_editor->setObjectName(QStringLiteral("socialEditor"));
    sendOnCtrlEnter(m_editor->textEdit(), [this] { m_state.composer().send(); });
    // Index 1 is between the chips (0) and the button row. The hidden chip host keeps its place in
    // the layout, so the index holds without attachments too.
    m_column->insertWidget(1, m_editor);
    refresh();
}

void SocialComposer::refresh()
{
    // Attach button and spinner share one place: for an e-mail exactly one of them shows, for
    // other channels neither.
    const bool email = channel() == u"email";
    const bool sending = m_state.isSending();
    const bool uploading = m_state.isUploading();
    m_attach->setVisible(email && !uploading);
    m_uploading->setVisible(email && uploading);
    m_attach->setEnabled(!uploading && !sending);
    m_signature->setVisible(email);
    m_send->setEnabled(!sending);
    m_sendBusy->setBusy(sending);
    rebuildPending();
}

void SocialComposer::rebuildPending()
{
    // Other channels get an empty list, so chips left from an e-mail are cleared when the
    // selection moves to one of them.
    const JsonList files = channel() == u"email" ? m_state.pending() : JsonList {};
    const bool sending = m_state.isSending();
    // Done ahead of the early return, so the row's visibility follows the list even when the chips
    // are kept.
    m_pending->setVisible(!files.isEmpty());
    // Every poll's thread answer comes through here: chips made again would take the keyboard's focus
    // from the remove button the user is on.
    if (files == m_chipFiles && sending == m_chipsSending)
        return;
    // Both values decide how a chip looks. With the same two files, sending going from false to
    // true still remakes the chips, because their remove buttons have to be turned off.
    m_chipFiles = files;
    m_chipsSending = sending;
    // Later: a chip's remove button may be the one calling.
    while (QLayoutItem* item = m_pendingFlow->takeAt(0)) {
        // The layout item doesn't own its widget, so each is disposed of separately; hiding takes
        // the old chip off the screen before the event loop deletes it.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& file : files) {
        auto* chip = new QWidget(m_pending);
        chip->setObjectName(QStringLiteral("socialPendingChip"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(6, 2, 2, 2);
        row->setSpacing(4);
        auto* icon = new QLabel(chip);
        icon->setPixmap(iconPixmap(u"attach_file", appColors().inkSoft, 14));
        row->addWidget(icon);
        auto* name = new QLabel(readText(file, u"original_name", QStringLiteral("arquivo")), chip);
        // A file name holding something like <b> is shown as typed rather than read as markup.
        name->setTextFormat(Qt::PlainText);
        row->addWidget(name);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover anexo"), chip, 14, 24);
        remove->setEnabled(!sending);
        // Captured by value: the button asks for its own file by id, not by position, so it can't
        // hit a neighbour after the list has changed.
        const QString id = jsonIdAsString(file.value(u"id")).value_or(QString());
        connect(remove, &QAbstractButton::clicked, this, [this, id] { m_state.composer().removePending(id); });
        row->addWidget(remove);
        m_pendingFlow->addWidget(chip);
    }
}

} // namespace oravela

#include "moc_social_composer.cpp"

/*
 * Shows a secret with a copy button in a dialog that the caller opens without waiting for it. The
 * static open builds the dialog, arranges its deletion on close and shows it; the label holds the
 * secret until the finished signal empties it.
 */
#include "features/api_settings/widgets/one_time_secret_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

OneTimeSecretDialog::OneTimeSecretDialog(QWidget* context, const OneTimeSecret& texts)
    : AppDialog(dialogParentFor(context))
    , m_secret(new QLabel(texts.secret))
{
    setObjectName(QStringLiteral("oneTimeSecretDialog"));
    setMaximumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* title = new AppDialogTitle(texts.title, this);
    title->setShowCloseButton(false);
    column->addWidget(title);
    // Only "Concluir" closes it: a stray Escape would lose a secret that cannot be shown again.
    setLeaveGuard([] { return false; }, {});
    column->addWidget(makeWrappedLabel(texts.message, this));

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("oneTimeSecretBox"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(box);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(12);
    m_secret->setObjectName(QStringLiteral("oneTimeSecretText"));
    m_secret->setFont(mono);
    // Without this, QLabel could take a secret containing markup characters for rich text and
    // display it differently.
    m_secret->setTextFormat(Qt::PlainText);
    m_secret->setWordWrap(true);
    // Selection by mouse or keyboard leaves a way to copy by hand if the button's copy fails.
    m_secret->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(m_secret, 1);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), box);
    copy->setObjectName(QStringLiteral("oneTimeSecretCopy"));
    // The notice is copied into the lambda because texts is a reference that may be gone by the
    // time of the click. The secret is read from the label instead, so the lambda holds no second
    // copy.
    connect(copy, &QAbstractButton::clicked, this, [this, notice = texts.copiedNotice] {
        if (copyToClipboard(m_secret->text(), this))
            AppNotice::info(this, notice);
    });
    row->addWidget(copy);
    column->addWidget(box);

    auto* done = makeFilledButton(QStringLiteral("Concluir"));
    connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(done);
    column->addLayout(actions);
}

QString OneTimeSecretDialog::secretText() const { return m_secret->text(); }

OneTimeSecretDialog* OneTimeSecretDialog::open(QWidget* context, const OneTimeSecret& texts)
{
    auto* dialog = new OneTimeSecretDialog(context, texts);
    // The dialog deletes itself, so the returned pointer is valid only until it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Empties the label as soon as the dialog finishes, without relying on when the deletion
    // happens; secretText is empty from then on.
    connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->m_secret->clear(); });
    // The static open hides the inherited one, so the base class has to be named. This call
    // returns at once.
    dialog->QDialog::open();
    return dialog;
}

} // namespace oravela

#include "moc_one_time_secret_dialog.cpp"

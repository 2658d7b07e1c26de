/*
 * Builds a dialog from a JSON object holding a link, a code and a PDF address, leaving out
 * whatever is blank. The link and the code become rows made by linkRow, each with a copy button,
 * while the PDF address becomes an extra button that goes through openServiceAddressOrSay. The
 * values are read once, in the constructor, and captured by the click handlers, so the dialog
 * keeps no state of its own. showMemedLinksDialog is the entry point that runs it.
 */
#include "features/prescriptions/widgets/memed_links_dialog.h"

#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/prescriptions/widgets/prescription_icon_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The address is trimmed here as well, so callers may pass it as received. The context only serves
// to place the notice when openServiceLink returns false.
void openServiceAddressOrSay(QWidget* context, const QString& address)
{
    if (!openServiceLink(address.trimmed()))
        AppNotice::error(context, QStringLiteral("Não foi possível abrir este endereço no navegador."));
}

MemedLinksDialog::MemedLinksDialog(QWidget* context, const QJsonObject& links)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("memedLinksDialog"));
    setWindowTitle(QStringLiteral("Receita Memed"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Receita Memed")));
    // Trimming makes a value of nothing but spaces count as missing in the checks below.
    const QString link = readText(links, u"link").trimmed();
    const QString code = readText(links, u"code").trimmed();
    const QString pdf = readText(links, u"pdf_url").trimmed();
    if (!link.isEmpty()) {
        column->addWidget(linkRow(QStringLiteral("Link digital"), QStringLiteral("link"), link,
            QStringLiteral("Copiar link"), QStringLiteral("Link copiado.")));
    }
    if (!code.isEmpty()) {
        column->addWidget(linkRow(QStringLiteral("Código de acesso"), QStringLiteral("vpn_key"), code,
            QStringLiteral("Copiar código"), QStringLiteral("Código copiado.")));
    }
    // The PDF counts here although it has no row: with only a PDF address the dialog shows its
    // title and the button, without the sentence that the prescription is unavailable.
    if (link.isEmpty() && code.isEmpty() && pdf.isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Receita indisponível na Memed no momento."), this, "muted"));
    QList<QPushButton*> buttons;
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &AppDialog::reject);
    buttons.append(close);
    if (!pdf.isEmpty()) {
        QPushButton* open = makeFilledButton(QStringLiteral("Abrir PDF"));
        open->setObjectName(QStringLiteral("memedOpenPdf"));
        open->setProperty("iconName", QStringLiteral("picture_as_pdf"));
        open->setIcon(themedIcon(QStringLiteral("picture_as_pdf"), Qt::white));
        // The address is captured by value, since the local string is gone by the time the button
        // is clicked.
        connect(open, &QPushButton::clicked, this, [this, pdf] { openServiceAddressOrSay(this, pdf); });
        buttons.append(open);
    }
    column->addWidget(new DialogActions(buttons));
}

// The full value lives in the click handler and not in the label, so what is copied does not
// depend on how much of the text fits on screen.
QWidget* MemedLinksDialog::linkRow(const QString& label, const QString& icon, const QString& value,
    const QString& copyTip, const QString& copiedNotice)
{
    auto* row = new QWidget(this);
    const PrescriptionIconRow parts = makePrescriptionIconRow(row, icon, 20, {});
    QVBoxLayout* texts = parts.texts;
    texts->addWidget(makeWrappedLabel(label, row, "caption"));
    // A long address breaks anywhere and ends in "…" on its second line; the copy button takes it whole.
    auto* shown = new ElidedLabel(value, row);
    shown->setObjectName(QStringLiteral("memedLinkValue"));
    shown->setMaxLines(2);
    shown->setHeightFollowsText(true);
    shown->setColor(appColors().ink);
    texts->addWidget(shown);
    auto* copy = new AppIconButton(AppIconKind::copy, copyTip, row, 18, 36);
    // The notice appears only when copyToClipboard reports success, so the user is not told of a
    // copy that did not happen.
    connect(copy, &QAbstractButton::clicked, this, [this, value, copiedNotice] {
        if (copyToClipboard(value, this))
            AppNotice::info(this, copiedNotice);
    });
    parts.line->addWidget(copy, 0, Qt::AlignTop);
    return row;
}

// Takes the links by value, so the coroutine holds its own copy. The dialog's result is awaited
// but dropped, as the dialog only displays and offers actions.
QCoro::Task<> showMemedLinksDialog(QWidget* context, QJsonObject links)
{
    QCoro::Task<std::optional<QVariant>> showing
        = runAppDialog(new MemedLinksDialog(context, links), MemedLinksDialog::dialogKey);
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_memed_links_dialog.cpp"

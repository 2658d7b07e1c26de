/*
 * Shows one invoice in a dialog: title and status, verification code, values, error and the
 * actions it allows. The constructor builds it all from the sheet's own copy of the invoice, so
 * later changes to the invoice do not appear in an open sheet. Showing it then fits the height to
 * the content. Documents open through the link helper, while sending and cancelling go to the
 * callbacks in NfseDetailActions; an empty callback leaves its action out. Callers go through
 * show(), which finishes when the dialog has closed.
 */
#include "features/fiscal/widgets/nfse_detail_sheet.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/danger_menu_action.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/fiscal/models/nfse_invoice_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The icon's colour has to stand out from the button behind it: the surface colour on a filled
// button, the accent on an outlined one. It is fixed when the button is made.
QPushButton* detailButton(const QString& text, const QString& icon, bool filled, QWidget* parent)
{
    QPushButton* button = filled ? makeFilledButton(text, parent) : makeOutlinedButton(text, parent);
    const QColor color = filled ? appColors().surface : currentAccent().primary;
    button->setIcon(themedIcon(icon, color));
    return button;
}

// Opens a document's address; one the link check refuses or the browser did not take is told.
void openDetailDocument(QWidget* context, const std::optional<QString>& address)
{
    if (address && !address->isEmpty())
        openLinkOrNotice(context, *address, QStringLiteral("Não foi possível abrir o arquivo da nota."));
}

} // namespace

// The invoice and the actions are stored first, since each builder called below reads them from
// the members. The calls run in the order the sections appear, from top to bottom.
NfseDetailSheet::NfseDetailSheet(QWidget* context, NfseInvoice invoice, NfseDetailActions actions)
    : AppDialog(context)
    , m_invoice(std::move(invoice))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("nfseDetailSheet"));
    setMinimumWidth(int(DialogMetrics::dialogWidth(context, 620)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport, so long texts wrap instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    // The column has no spacing of its own: each section adds its gap along with its widgets, so a
    // section that is left out leaves no hole.
    column->setSpacing(0);
    addHeader(column);
    addVerificationCode(column);
    addValues(column);
    addError(column);
    column->addSpacing(16);
    // Chosen once, from the window's width when the sheet is made: 600 gets the wide row, 599 the
    // narrow one, and so does a context without a window. Resizing the window later does not swap
    // them.
    const bool wide = dialogParentFor(context) && dialogParentFor(context)->width() >= 600;
    column->addWidget(wide ? buildWideActions() : buildNarrowActions());
    // Takes the height left over, so the sections stay together at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    m_scroll = scroll;
}

void NfseDetailSheet::showEvent(QShowEvent* event)
{
    // As tall as its content at the width it got, up to most of the window; past that it scrolls.
    QWidget* content = m_scroll->widget();
    // The width may still be below the minimum here, and a height worked out for too narrow a
    // width would be too tall.
    const int width = std::max(minimumWidth(), this->width());
    // Wrapped labels grow taller as they get narrower, so the height is asked for the actual width
    // where the layout can tell it; the size hint is the fallback.
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const QWidget* window = dialogParentFor(parentWidget());
    const int most = window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.85)) : 640;
    // Without a window the limit is 640: content of 500 gets 500 and no scrolling, content of 900
    // gets 640 and scrolls. This is set before the base class handles the event, so the dialog is
    // shown with it.
    m_scroll->setMinimumHeight(std::min(wanted, most));
    AppDialog::showEvent(event);
}

void NfseDetailSheet::addHeader(QVBoxLayout* column)
{
    auto* titleRow = new QWidget;
    auto* line = new QHBoxLayout(titleRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* title = makeWrappedLabel(nfseDetailTitle(m_invoice), titleRow, "title");
    title->setObjectName(QStringLiteral("nfseDetailTitle"));
    // The title takes the free width and wraps, which keeps the badge and the close button at the
    // right edge.
    line->addWidget(title, 1);
    line->addWidget(new StatusBadge(nfseStatusLabel(m_invoice.status), nfseStatusTone(m_invoice.status), {}, titleRow));
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), titleRow);
    // Closing is a plain reject, with no answer to pass on.
    connect(close, &AppIconButton::clicked, this, &NfseDetailSheet::reject);
    line->addWidget(close, 0);
    column->addWidget(titleRow);
    // The 8 pixels above the description come only with it, while the 12 below the header are
    // added either way.
    if (m_invoice.serviceDescription && !m_invoice.serviceDescription->isEmpty()) {
        column->addSpacing(8);
        column->addWidget(makeWrappedLabel(*m_invoice.serviceDescription, nullptr, "muted"));
    }
    column->addSpacing(12);
}

void NfseDetailSheet::addVerificationCode(QVBoxLayout* column)
{
    // Returns before anything is added, so an invoice without a code has neither the row nor its
    // gap.
    if (!m_invoice.verificationCode || m_invoice.verificationCode->isEmpty())
        return;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* caption = makeWrappedLabel(QStringLiteral("Código de verificação"), row, "muted");
    // makeWrappedLabel() gives a wrapping label; the caption is put back on one line so that it
    // does not break beside the code.
    caption->setWordWrap(false);
    line->addWidget(caption);
    const QString code = *m_invoice.verificationCode;
    auto* shown = makeWrappedLabel(code, row);
    shown->setObjectName(QStringLiteral("nfseDetailCode"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    line->addWidget(shown);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar código"), row, 18, 32);
    // The lambda holds its own copy of the code. The notice appears only when the clipboard took
    // the text.
    connect(copy, &AppIconButton::clicked, this, [this, code] {
        if (copyToClipboard(code, this))
            AppNotice::info(this, QStringLiteral("Código copiado"));
    });
    line->addWidget(copy);
    // Keeps the copy button right beside the code instead of at the far edge.
    line->addStretch(1);
    column->addWidget(row);
    column->addSpacing(8);
}

// Gross value, ISS and net value have a row on every invoice; the rows after them appear only when
// the invoice has the data.
void NfseDetailSheet::addValues(QVBoxLayout* column)
{
    auto* values = new QWidget;
    values->setObjectName(QStringLiteral("nfseDetailValues"));
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // A common minimum for the labels lines the values up in the second column, which gets the
    // remaining width.
    grid->setColumnMinimumWidth(0, 140);
    grid->setColumnStretch(1, 1);
    addValueRow(grid, QStringLiteral("Valor bruto"), moneyFromCents(m_invoice.amountCents));
    addValueRow(grid, QStringLiteral("ISS"), nfseIssText(m_invoice));
    addValueRow(grid, QStringLiteral("Valor líquido"), moneyFromCents(m_invoice.netAmountCents));
    // Tests whether a rate is present, not its size, so a rate of zero still gets its row.
    if (m_invoice.issRate)
        addValueRow(grid, QStringLiteral("Alíquota ISS"), nfseIssRateText(*m_invoice.issRate));
    if (m_invoice.patient)
        addValueRow(grid, QStringLiteral("Paciente"), m_invoice.patient->name);
    if (m_invoice.author)
        addValueRow(grid, QStringLiteral("Emitente"), m_invoice.author->name);
    // The helper decides which date is shown and returns its label with it, so the two always
    // belong together.
    if (const std::optional<NfseDetailDate> date = nfseDetailDate(m_invoice, readProvider(clinicClockProvider)))
        addValueRow(grid, date->label, date->text);
    column->addWidget(values);
}

void NfseDetailSheet::addValueRow(QGridLayout* grid, const QString& label, const QString& value)
{
    // An empty QGridLayout already counts one row, so the first pair goes to row 1 and the next to
    // row 2. Each call appends, which makes the order of the calls the order on screen.
    const int row = grid->rowCount();
    QWidget* parent = grid->parentWidget();
    grid->addWidget(makeWrappedLabel(label, parent, "muted"), row, 0, Qt::AlignTop);
    grid->addWidget(makeWrappedLabel(value, parent), row, 1, Qt::AlignTop);
}

// The message is read through `*errorMessage` further down with no other test, so hasError() must
// be true only when there is a message.
void NfseDetailSheet::addError(QVBoxLayout* column)
{
    if (!m_invoice.hasError())
        return;
    column->addSpacing(12);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("nfseDetailError"));
    box->setAttribute(Qt::WA_StyledBackground);
    const QColor danger = appColors().danger;
    // The selector names the box, so the labels inside do not take on its background and rounded
    // corners. The colour is written with its alpha, because the default form of name() drops it
    // and would paint solid red.
    box->setStyleSheet(QStringLiteral("QWidget#nfseDetailError { background: %1; border-radius: 8px; }")
                           .arg(withOpacity(danger, 0.12).name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("nfseDetailErrorIcon"));
    icon->setPixmap(iconPixmap(u"error", danger, 18));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = makeWrappedLabel(*m_invoice.errorMessage, box, "danger");
    text->setObjectName(QStringLiteral("nfseDetailErrorText"));
    line->addWidget(text, 1);
    column->addWidget(box);
}

// With room to spare, each action has a button of its own and the flow layout wraps those that do
// not fit on a line. Only the two XML actions share one.
QWidget* NfseDetailSheet::buildWideActions()
{
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("nfseDetailActions"));
    auto* flow = new FlowLayout(actions, 8, 8);
    const NfseInvoice& invoice = m_invoice;
    if (invoice.hasPdf()) {
        QPushButton* view = detailButton(QStringLiteral("Ver nota"), QStringLiteral("visibility"), true, actions);
        // Viewing and downloading use different addresses of the same document; each lambda
        // carries a copy of its own.
        connect(view, &QPushButton::clicked, this, [this, pdf = invoice.pdfUrl] { openDetailDocument(this, pdf); });
        flow->addWidget(view);
        QPushButton* download = detailButton(QStringLiteral("Baixar PDF"), QStringLiteral("download"), false, actions);
        connect(download, &QPushButton::clicked, this,
            [this, pdf = invoice.pdfDownloadUrl] { openDetailDocument(this, pdf); });
        flow->addWidget(download);
    }
    // One button for each channel. The third item of the tuple is the value the callback receives,
    // "email" or "whatsapp", so it must stay what the callback expects even if the label changes.
    // Nothing here closes the sheet after sending.
    if (m_actions.send) {
        for (const auto& [label, icon, channel] : { std::tuple { "Enviar por e-mail", "mail", "email" },
                 std::tuple { "Enviar por WhatsApp", "chat", "whatsapp" } }) {
            QPushButton* send = detailButton(QString::fromUtf8(label), QString::fromLatin1(icon), false, actions);
            connect(send, &QPushButton::clicked, this,
                [this, channel = QString::fromLatin1(channel)] { m_actions.send(channel); });
            flow->addWidget(send);
        }
    }
    if (invoice.hasXml()) {
        QPushButton* xml = detailButton(QStringLiteral("XML"), QStringLiteral("data_object"), false, actions);
        auto* menu = new QMenu(xml);
        menu->addAction(themedIcon(u"visibility", appColors().ink), QStringLiteral("Ver XML"), this,
            [this, xmlUrl = invoice.xmlUrl] { openDetailDocument(this, xmlUrl); });
        menu->addAction(themedIcon(u"download", appColors().ink), QStringLiteral("Baixar XML"), this,
            [this, xmlUrl = invoice.xmlDownloadUrl] { openDetailDocument(this, xmlUrl); });
        // The button opens this menu when pressed, so it needs no click handler. The menu is the
        // button's child and goes with it.
        xml->setMenu(menu);
        flow->addWidget(xml);
    }
    if (m_actions.cancel) {
        QPushButton* cancel = detailButton(QStringLiteral("Cancelar"), QStringLiteral("cancel"), false, actions);
        // Replaces the accent-coloured icon that detailButton() has just set, so that icon and
        // text are both in the danger colour.
        cancel->setIcon(themedIcon(u"cancel", appColors().danger));
        cancel->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
        connect(cancel, &QPushButton::clicked, this, &NfseDetailSheet::cancelInvoice);
        flow->addWidget(cancel);
    }
    return actions;
}

// On a narrow window only viewing and downloading stay as buttons, and the rest moves into a menu
// behind a "more" button.
QWidget* NfseDetailSheet::buildNarrowActions()
{
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("nfseDetailActions"));
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const NfseInvoice& invoice = m_invoice;
    if (invoice.hasPdf() || invoice.hasXml()) {
        // The PDF comes first. With both documents, the buttons serve the PDF and the XML goes to
        // the menu; with XML alone, the buttons serve the XML; with neither, there are no document
        // buttons.
        const bool pdf = invoice.hasPdf();
        QPushButton* view = makeFilledButton(pdf ? QStringLiteral("Ver nota") : QStringLiteral("Ver XML"), actions);
        connect(view, &QPushButton::clicked, this,
            [this, address = pdf ? invoice.pdfUrl : invoice.xmlUrl] { openDetailDocument(this, address); });
        line->addWidget(view);
        QPushButton* download
            = makeTextButton(pdf ? QStringLiteral("Baixar PDF") : QStringLiteral("Baixar XML"), actions);
        connect(download, &QPushButton::clicked, this,
            [this, address = pdf ? invoice.pdfDownloadUrl : invoice.xmlDownloadUrl] {
                openDetailDocument(this, address);
            });
        line->addWidget(download);
    }
    line->addStretch(1);
    auto* menu = new QMenu(actions);
    if (m_actions.send) {
        menu->addAction(themedIcon(u"chat", appColors().ink), QStringLiteral("Enviar por WhatsApp"), this,
            [this] { m_actions.send(QStringLiteral("whatsapp")); });
        menu->addAction(themedIcon(u"mail", appColors().ink), QStringLiteral("Enviar por e-mail"), this,
            [this] { m_actions.send(QStringLiteral("email")); });
    }
    // Needs both documents: with XML alone, the two buttons already offer it, and the entries
    // would repeat them.
    if (invoice.hasXml() && invoice.hasPdf()) {
        menu->addAction(themedIcon(u"data_object", appColors().ink), QStringLiteral("Ver XML"), this,
            [this, address = invoice.xmlUrl] { openDetailDocument(this, address); });
        menu->addAction(themedIcon(u"download", appColors().ink), QStringLiteral("Baixar XML"), this,
            [this, address = invoice.xmlDownloadUrl] { openDetailDocument(this, address); });
    }
    if (m_actions.cancel) {
        // Adding an existing action to a menu does not hand over its ownership, so the menu is
        // also given as its parent.
        auto* cancel = new DangerMenuAction(QStringLiteral("cancel"), QStringLiteral("Cancelar nota"), menu);
        connect(cancel, &QAction::triggered, this, &NfseDetailSheet::cancelInvoice);
        menu->addAction(cancel);
    }
    // With no callback set and at most one kind of document, the menu has no entries and the
    // button is left out.
    if (!menu->isEmpty()) {
        // Popped rather than run in a loop of its own (a tool button's menu), as the program's other menus.
        auto* more = new AppIconButton(AppIconKind::remove, QStringLiteral("Mais opções"), actions);
        // Puts the three dots in place of the icon that came with the button's kind.
        more->setIconName(QStringLiteral("more_vert"));
        more->setObjectName(QStringLiteral("nfseDetailMore"));
        // popup() wants screen coordinates, so the button's lower left corner is mapped first; the
        // menu then opens just below it.
        connect(more, &AppIconButton::clicked, menu,
            [more, menu] { menu->popup(more->mapToGlobal(more->rect().bottomLeft())); });
        line->addWidget(more);
    }
    return actions;
}

void NfseDetailSheet::cancelInvoice()
{
    // The sheet goes first, so the cancel dialog opens over the page.
    const std::function<void()> cancel = m_actions.cancel;
    // The callback was copied to a local beforehand because closing may end the sheet's life.
    // Nothing after this line may touch a member.
    reject();
    if (cancel)
        cancel();
}

// Invoice and actions come by value and are moved into the sheet, so the caller need not keep them
// while it is open. The dialog's answer is dropped: the caller learns only that the sheet has
// closed, and what was chosen reaches it through the callbacks.
QCoro::Task<> NfseDetailSheet::show(QWidget* context, NfseInvoice invoice, NfseDetailActions actions)
{
    auto running = runAppDialog(
        new NfseDetailSheet(context, std::move(invoice), std::move(actions)), QStringLiteral("nfse_detail"));
    co_await std::move(running);
}

} // namespace oravela

#include "moc_nfse_detail_sheet.cpp"

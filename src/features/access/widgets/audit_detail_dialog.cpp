/*
 * Shows one audit event from its JSON object, read while the dialog is being built and not
 * refreshed afterwards. The constructor stacks title, optional warning, detail rows, footer and
 * optional link button, leaving three of these parts to the build methods. The rows take the spare
 * height, so the rest stays in view when there are many.
 */
#include "features/access/widgets/audit_detail_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/access/audit_time.h"
#include "features/access/widgets/audit_event.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Event texts are data, so they are shown as plain text: a value containing markup appears as
// typed. Wrapping lets long values grow downwards within the fixed width of the dialog.
QLabel* auditDetailLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

AuditDetailDialog::AuditDetailDialog(QJsonObject event, QWidget* context)
    : AppDialog(dialogParentFor(context))
    , m_event(std::move(event))
{
    setObjectName(QStringLiteral("auditDetailDialog"));
    const QString title = readText(m_event, u"description", QStringLiteral("Detalhes"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    // The height is limited only when there is a window to measure. The limit is a maximum, so an
    // event with few details may stay shorter.
    if (const QWidget* window = context ? context->window() : nullptr)
        setMaximumHeight(int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.8)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // Tests the title again because a description can be an empty string, and the heading should
    // still say something.
    auto* heading = new AppDialogTitle(title.isEmpty() ? QStringLiteral("Detalhes") : title, this);
    heading->setShowCloseButton(true);
    column->addWidget(heading);
    if (auditEventWarned(m_event))
        column->addWidget(buildWarning());
    column->addWidget(buildDetails(), 1);
    column->addWidget(new DividerLine(this));
    QString footer = auditEventSubtitle(m_event);
    // The separator is added together with the address, so an event without one ends with its
    // subtitle.
    if (const QString ip = readText(m_event, u"ip_address"); !ip.isEmpty())
        footer += QStringLiteral(" · ") + ip;
    auto* footnote = auditDetailLabel(footer, this);
    footnote->setObjectName(QStringLiteral("auditDetailFooter"));
    footnote->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(footnote);
    // An event whose link is absent, null or not an object gets no button at all.
    if (m_event.value(u"link").isObject())
        column->addWidget(buildLink(readMap(m_event, u"link")), 0, Qt::AlignRight);
}

QWidget* AuditDetailDialog::buildWarning()
{
    const AppColorsExt& colors = appColors();
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("auditDetailWarning"));
    // The selector matches the object name set above, so both must change together. It limits the
    // background to the banner and leaves the labels inside unstyled.
    banner->setStyleSheet(
        QStringLiteral("#auditDetailWarning { background: %1; border-radius: 6px; }").arg(colors.gold50.name()));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(8, 8, 8, 8);
    auto* icon = new QLabel(banner);
    icon->setPixmap(iconPixmap(u"warning_amber", colors.gold600, 18, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(
        auditDetailLabel(QStringLiteral("Movimentação realizada mesmo com advertência do sistema."), banner), 1);
    return banner;
}

// Lays out each entry of "details" as a label and value side by side. The label column is held at
// 130 pixels, so a long label wraps instead of pushing the values out of line.
QWidget* AuditDetailDialog::buildDetails()
{
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const QJsonObject& detail : readList(m_event, u"details")) {
        auto* label = auditDetailLabel(readText(detail, u"label"), rows);
        label->setProperty("textRole", QStringLiteral("muted"));
        label->setFixedWidth(130);
        grid->addWidget(label, line, 0, Qt::AlignTop);
        grid->addWidget(auditDetailLabel(readText(detail, u"value"), rows), line, 1, Qt::AlignTop);
        ++line;
    }
    // After the loop `line` is the first unused row, and giving it the stretch keeps the entries
    // together at the top. Three details fill rows 0 to 2 and row 3 takes the spare height; with
    // none, row 0 does.
    grid->setRowStretch(line, 1);
    // Only the rows scroll when the dialog runs out of height.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("auditDetailRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows follow the width of the viewport, so their text wraps and the horizontal bar can
    // stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    return scroll;
}

QWidget* AuditDetailDialog::buildLink(const QJsonObject& link)
{
    const QString label = readText(link, u"label");
    QPushButton* open = makeFilledButton(label.isEmpty() ? QStringLiteral("Abrir") : label, this);
    open->setObjectName(QStringLiteral("auditDetailLink"));
    open->setIcon(themedIcon(u"open_in_new", Qt::white));
    const QString module = readText(link, u"module");
    // The module name is copied into the handler, as `link` is only a reference and may be gone by
    // the time of the click.
    connect(open, &QPushButton::clicked, this, [this, module] { openAuditModule(this, module); });
    return open;
}

} // namespace oravela

#include "moc_audit_detail_dialog.cpp"

#include "features/appointment_detail/widgets/detail_actions_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace oravela {

namespace {

constexpr int detailBarWideFrom = 640;

void detailBarClear(QHBoxLayout* row)
{
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QString detailBarShortLabel(const DetailActionsPlan& plan)
{
    if (plan.lead == DetailActionsPlan::Lead::record)
        return QString::fromUtf8("Prontuário");
    return plan.primary == AppointmentDetailAction::startCare ? QStringLiteral("Iniciar") : QStringLiteral("Executar");
}

// The registry icon of each action the bar offers.
QString detailActionIcon(AppointmentDetailAction action)
{
    using A = AppointmentDetailAction;
    switch (action) {
    case A::callOnPanel:
        return QStringLiteral("campaign");
    case A::startTelemedicine:
        return QStringLiteral("videocam");
    case A::sendTelemedicineLink:
        return QStringLiteral("link");
    case A::whatsapp:
        return QStringLiteral("chat");
    case A::confirm:
        return QStringLiteral("check_circle");
    case A::sendConfirmation:
        return QStringLiteral("send");
    case A::checkIn:
        return QStringLiteral("hourglass");
    case A::revertToScheduled:
        return QStringLiteral("undo");
    case A::markCompleted:
        return QStringLiteral("done_all");
    case A::noShow:
        return QStringLiteral("person_off");
    case A::emitNfse:
        return QStringLiteral("receipt");
    case A::printWristband:
        return QStringLiteral("card_membership");
    case A::addToWaitlist:
        return QStringLiteral("playlist_add");
    case A::cancel:
        return QStringLiteral("event_busy");
    case A::remove:
        return QStringLiteral("delete");
    case A::startCare:
    case A::startCareNewTab:
        return QStringLiteral("play_circle");
    case A::complete:
        return QStringLiteral("vaccines");
    default:
        return QStringLiteral("task_alt");
    }
}

// The telemedicine and panel calls keep their label on a wide bar; the other quick actions are icons.
bool detailInlineKeepsLabel(AppointmentDetailAction action)
{
    return action == AppointmentDetailAction::startTelemedicine
        || action == AppointmentDetailAction::sendTelemedicineLink || action == AppointmentDetailAction::callOnPanel;
}

} // namespace

DetailActionsBar::DetailActionsBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentDetailActions"));
    // The bar takes the column's width and chooses its form from it, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 8, 16, 12);
    m_row->setSpacing(8);
}

void DetailActionsBar::setPlan(const DetailActionsPlan& plan)
{
    m_plan = plan;
    rebuild();
}

void DetailActionsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = event->size().width() < detailBarWideFrom;
    if (stacked != m_stacked) {
        m_stacked = stacked;
        rebuild();
    }
}

bool DetailActionsBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip && event->type() == QEvent::Resize)
        fitStrip();
    const bool restyled = event->type() == QEvent::Polish || event->type() == QEvent::FontChange
        || event->type() == QEvent::StyleChange;
    if (restyled && watched->property("keepsLabel").toBool()) {
        auto* button = static_cast<QPushButton*>(watched);
        const int width = button->sizeHint().width();
        if (button->minimumWidth() != width) {
            button->setMinimumWidth(width);
            fitStrip();
        }
    }
    if (watched == m_compactLead && event->type() == QEvent::Resize) {
        const int room = m_compactLead->width() - 2 * 16;
        m_compactLead->setText(m_compactLead->fontMetrics().elidedText(m_compactLabel, Qt::ElideRight, room));
    }
    return QWidget::eventFilter(watched, event);
}

// The wide bar's buttons in a row that scrolls sideways when the column is narrower than they are, so that
// none is cut and "Fechar" stays at the right end.
QHBoxLayout* DetailActionsBar::buildStrip()
{
    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("appointmentDetailActionsStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The bar's own surface shows through.
    m_strip->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(m_strip);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_strip->setWidget(content);
    // Set after setWidget, which turns it on.
    content->setAutoFillBackground(false);
    m_strip->installEventFilter(this);
    m_row->addWidget(m_strip, 1);
    m_strip->show();
    return row;
}

// As tall as the buttons, and the scroll bar's height more only while the row is wider than the strip.
void DetailActionsBar::fitStrip()
{
    if (!m_strip || !m_strip->widget())
        return;
    QWidget* content = m_strip->widget();
    const bool scrolls = content->minimumSizeHint().width() > m_strip->width();
    const int bar = scrolls ? m_strip->horizontalScrollBar()->sizeHint().height() : 0;
    m_strip->setFixedHeight(content->sizeHint().height() + bar);
}

void DetailActionsBar::rebuild()
{
    detailBarClear(m_row);
    m_compactLead = nullptr;
    m_strip = nullptr;
    QHBoxLayout* target = m_stacked ? m_row : buildStrip();
    // An empty label makes an icon button; its label is then its tooltip and accessible name.
    const auto button = [this, target](const QString& label, const QString& tip, const QString& icon, bool filled) {
        QPushButton* b = filled ? makeFilledButton(label, this) : makeOutlinedButton(label, this);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setIcon(themedIcon(icon, filled ? appColors().surface : appColors().inkMuted));
        b->setIconSize(QSize(18, 18));
        // Each button keeps its whole label; the stretch before "Fechar" takes what is left.
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (m_stacked || label.isEmpty())
            b->setMinimumSize(44, 44);
        if (label.isEmpty()) {
            // The icon alone: square, without the label's side padding.
            b->setStyleSheet(QStringLiteral("QPushButton { padding: 0; }"));
            b->setFixedSize(44, 44);
        }
        // On the wide bar a labelled button never narrows below its label (the style's own minimum width,
        // set when it is styled, would let it): the row scrolls instead.
        if (!m_stacked && !label.isEmpty()) {
            b->setProperty("keepsLabel", true);
            b->installEventFilter(this);
        }
        target->addWidget(b);
        b->show();
        return b;
    };
    if (m_plan.lead != DetailActionsPlan::Lead::none) {
        const bool record = m_plan.lead == DetailActionsPlan::Lead::record;
        const QString full = record ? QString::fromUtf8("Lançar no prontuário") : detailPrimaryLabel(m_plan.primary);
        const QString icon = record ? QStringLiteral("description") : detailActionIcon(m_plan.primary);
        QPushButton* lead = button(m_stacked ? detailBarShortLabel(m_plan) : full, full, icon, true);
        if (m_stacked) {
            // The compact label shares the width the icon buttons leave.
            lead->setIcon(QIcon());
            lead->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            m_row->setStretchFactor(lead, 1);
            m_compactLead = lead;
            m_compactLabel = lead->text();
            lead->installEventFilter(this);
        }
        lead->setObjectName(QStringLiteral("appointmentDetailPrimary"));
        connect(lead, &QPushButton::clicked, this, [this, record] {
            if (record)
                emit recordRequested();
            else
                emit actionChosen(m_plan.primary);
        });
    }
    for (const DetailActionEntry& entry : m_plan.inlineEntries) {
        const bool labelled = !m_stacked && detailInlineKeepsLabel(entry.action);
        QPushButton* quick
            = button(labelled ? entry.label : QString(), entry.label, detailActionIcon(entry.action), false);
        quick->setObjectName(QStringLiteral("appointmentDetailInline"));
        connect(quick, &QPushButton::clicked, this, [this, action = entry.action] { emit actionChosen(action); });
    }
    QPushButton* edit = button(
        m_stacked ? QString() : QStringLiteral("Editar"), QStringLiteral("Editar"), QStringLiteral("edit"), false);
    edit->setObjectName(QStringLiteral("appointmentDetailEdit"));
    connect(edit, &QPushButton::clicked, this, [this] { emit actionChosen(AppointmentDetailAction::edit); });
    if (!moreEntries().isEmpty()) {
        QPushButton* more = button(m_stacked ? QString() : QString::fromUtf8("Mais ações"),
            QString::fromUtf8("Mais ações"), QStringLiteral("more_vert"), false);
        more->setObjectName(QStringLiteral("appointmentDetailMore"));
        connect(more, &QPushButton::clicked, this, [this, more] { openMore(more); });
    }
    if (!m_stacked)
        target->addStretch(1);
    else if (m_plan.lead == DetailActionsPlan::Lead::none)
        m_row->addStretch(1);
    QPushButton* close
        = m_stacked ? makeTextButton(QStringLiteral("Fechar"), this) : makeTonalButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("appointmentDetailCloseButton"));
    if (m_stacked)
        close->setMinimumHeight(44);
    connect(close, &QPushButton::clicked, this, &DetailActionsBar::closeRequested);
    m_row->addWidget(close);
    close->show();
    // Buttons made anew would otherwise come after the history column in the Tab order.
    keepTabStopsInPlace(this);
    fitStrip();
}

QList<DetailActionEntry> DetailActionsBar::moreEntries() const { return m_plan.moreEntries; }

void DetailActionsBar::openMore(QWidget* anchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("appointmentDetailMoreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    bool dangerShown = false;
    for (const DetailActionEntry& entry : moreEntries()) {
        // The actions that lose the appointment stand apart from the rest.
        if (entry.danger && !dangerShown && !menu->actions().isEmpty())
            menu->addSeparator();
        dangerShown = dangerShown || entry.danger;
        const QColor tint = entry.danger ? appColors().danger : appColors().inkMuted;
        menu->addAction(themedIcon(detailActionIcon(entry.action), tint), entry.label, this,
            [this, action = entry.action] { emit actionChosen(action); });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace oravela

#include "moc_detail_actions_bar.cpp"

#include "features/appointment_detail/widgets/detail_actions_bar.h"

#include "core/widgets/buttons/app_buttons.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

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

void DetailActionsBar::rebuild()
{
    detailBarClear(m_row);
    const auto button = [this](const QString& label, const QString& tip, bool filled) {
        QPushButton* b = filled ? makeFilledButton(label, this) : makeOutlinedButton(label, this);
        b->setToolTip(tip);
        // Each button keeps its whole label; the stretch before "Fechar" takes what is left.
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (m_stacked)
            b->setMinimumSize(44, 44);
        m_row->addWidget(b);
        b->show();
        return b;
    };
    if (m_plan.lead != DetailActionsPlan::Lead::none) {
        const bool record = m_plan.lead == DetailActionsPlan::Lead::record;
        const QString full = record ? QString::fromUtf8("Lançar no prontuário") : detailPrimaryLabel(m_plan.primary);
        QPushButton* lead = button(m_stacked ? detailBarShortLabel(m_plan) : full, full, true);
        lead->setObjectName(QStringLiteral("appointmentDetailPrimary"));
        connect(lead, &QPushButton::clicked, this, [this, record] {
            if (record)
                emit recordRequested();
            else
                emit actionChosen(m_plan.primary);
        });
    }
    // A narrow bar has no room for labelled quick actions: they lead the more menu instead.
    for (const DetailActionEntry& entry : m_stacked ? QList<DetailActionEntry> {} : m_plan.inlineEntries) {
        QPushButton* quick = button(entry.label, entry.label, false);
        quick->setObjectName(QStringLiteral("appointmentDetailInline"));
        connect(quick, &QPushButton::clicked, this, [this, action = entry.action] { emit actionChosen(action); });
    }
    QPushButton* edit = button(QStringLiteral("Editar"), QStringLiteral("Editar"), false);
    edit->setObjectName(QStringLiteral("appointmentDetailEdit"));
    connect(edit, &QPushButton::clicked, this, [this] { emit actionChosen(AppointmentDetailAction::edit); });
    if (!moreEntries().isEmpty()) {
        QPushButton* more = button(m_stacked ? QString::fromUtf8("⋯") : QString::fromUtf8("Mais ações"),
            QString::fromUtf8("Mais ações"), false);
        more->setObjectName(QStringLiteral("appointmentDetailMore"));
        connect(more, &QPushButton::clicked, this, [this, more] { openMore(more); });
    }
    m_row->addStretch(1);
    QPushButton* close = m_stacked ? makeTextButton(QStringLiteral("Fechar"), this)
                                   : makeOutlinedButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("appointmentDetailCloseButton"));
    if (m_stacked)
        close->setMinimumHeight(44);
    connect(close, &QPushButton::clicked, this, &DetailActionsBar::closeRequested);
    m_row->addWidget(close);
    close->show();
}

QList<DetailActionEntry> DetailActionsBar::moreEntries() const
{
    return m_stacked ? m_plan.inlineEntries + m_plan.moreEntries : m_plan.moreEntries;
}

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
        menu->addAction(entry.label, this, [this, action = entry.action] { emit actionChosen(action); });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace oravela

#include "moc_detail_actions_bar.cpp"

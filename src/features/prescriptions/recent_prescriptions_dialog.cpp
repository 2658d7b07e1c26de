/*
 * Lets the user pick one of a patient's stored prescriptions and hands it back to the caller. show
 * opens the dialog and waits; the constructor starts the load, whose state decides what redraw
 * puts in the body: spinner, failure with a retry, empty text or rows. A click on a row closes the
 * dialog with the prescription as a variant map, which show turns back into JSON. The body is
 * emptied and rebuilt on each redraw, so pointers to its widgets must not be kept.
 */
#include "features/prescriptions/recent_prescriptions_dialog.h"

#include "core/api/prescription/prescription_api.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/prescriptions/models/prescription_texts.h"
#include "features/prescriptions/widgets/prescription_icon_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A row that can be chosen only when the prescription has some text.
class RecentPrescriptionRow : public PressableWidget
{
public:
    RecentPrescriptionRow(bool choosable, QWidget* parent)
        : PressableWidget(parent)
        , m_choosable(choosable)
    {
        setCursor(choosable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Chosen from the keyboard too: Tab onto it, then Enter or Space.
        setFocusPolicy(choosable ? Qt::StrongFocus : Qt::NoFocus);
    }

protected:
    // Keeps a row without text from being chosen. The click connection made in row() exists for
    // such a row too, so this answer is what holds it back.
    bool takesPresses() const override { return m_choosable; }
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
    }

private:
    bool m_choosable;
};

} // namespace

RecentPrescriptionsDialog::RecentPrescriptionsDialog(QWidget* context, QString patientId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("recentPrescriptionsDialog"));
    setWindowTitle(QStringLiteral("Últimas receitas"));
    QWidget* window = context ? context->window() : nullptr;
    // The 48 makes up for the column's left and right margins of 24 each: a dialogWidth of 520
    // gives a dialog 568 wide, with 520 left for the content.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)) + 48);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Últimas receitas"));
    column->addWidget(title);
    m_body = new QWidget(this);
    // A fixed height keeps the dialog from changing size as the spinner gives way to a message or
    // rows. Without a context there is no window to measure, and 360 is used.
    m_body->setFixedHeight(window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.5)) : 360);
    m_content = new QVBoxLayout(m_body);
    m_content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &AppDialog::reject);
    column->addWidget(new DialogActions({ close }));
    // Last, because load draws into m_content at once.
    load();
}

QString RecentPrescriptionsDialog::textOf(const QJsonObject& prescription)
{
    return recentPrescriptionText(prescription);
}

void RecentPrescriptionsDialog::load()
{
    loadInto(
        this, m_state, readProvider(prescriptionApiProvider).getPrescriptions(m_patientId), [this](std::exception_ptr) {
            // m_items is replaced only when a list has arrived. mid stops at the end of the list:
            // 14 prescriptions give the first 10, 3 give all 3.
            if (m_state.value())
                m_items = m_state.value()->mid(0, shownCount);
            redraw();
        });
    // Drawn right after the start as well as from the callback, so the body does not wait for the
    // answer to show the loading state.
    redraw();
}

void RecentPrescriptionsDialog::redraw()
{
    // Deleting a layout item does not delete its widget, so both go. A stretch or spacing has a
    // null widget, for which delete does nothing.
    while (QLayoutItem* item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_state.isLoading()) {
        m_content->addWidget(new BusySpinner(28, currentAccent().primary, m_body), 0, Qt::AlignCenter);
        return;
    }
    if (m_state.status() == LoadStatus::failed) {
        m_content->addStretch(1);
        QLabel* message
            = makeWrappedLabel(QStringLiteral("Não foi possível carregar as receitas anteriores."), m_body, "muted");
        message->setAlignment(Qt::AlignCenter);
        m_content->addWidget(message);
        m_content->addSpacing(12);
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"), m_body);
        connect(retry, &QPushButton::clicked, this, &RecentPrescriptionsDialog::load);
        m_content->addWidget(retry, 0, Qt::AlignHCenter);
        m_content->addStretch(1);
        return;
    }
    // Comes after the loading and failure checks, so that neither is told as a patient without
    // prescriptions.
    if (m_items.isEmpty()) {
        QLabel* empty
            = makeWrappedLabel(QStringLiteral("Este paciente ainda não tem receita anterior."), m_body, "muted");
        empty->setAlignment(Qt::AlignCenter);
        m_content->addWidget(empty, 1);
        return;
    }
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < m_items.size(); ++i) {
        // Dividers go between rows: three rows get two.
        if (i > 0)
            rows->addWidget(new DividerLine(list));
        rows->addWidget(row(m_items.at(i), list));
    }
    // Takes the spare height, so a few rows stay at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    m_content->addWidget(scroll);
}

QWidget* RecentPrescriptionsDialog::row(const QJsonObject& prescription, QWidget* parent)
{
    const QString text = textOf(prescription);
    auto* box = new RecentPrescriptionRow(!text.isEmpty(), parent);
    box->setObjectName(QStringLiteral("recentPrescriptionRow"));
    QVBoxLayout* texts = makePrescriptionIconRow(box, QStringLiteral("medication"), 20, { 4, 8, 4, 8 }).texts;
    auto* title = new ElidedLabel(text.isEmpty() ? QStringLiteral("Receita sem texto") : text, box);
    title->setObjectName(QStringLiteral("recentPrescriptionText"));
    title->setMaxLines(2);
    texts->addWidget(title);
    const QString subtitle = recentPrescriptionSubtitle(prescription);
    if (!subtitle.isEmpty())
        texts->addWidget(makeWrappedLabel(subtitle, box, "caption"));
    // The lambda holds its own copy, so the choice does not depend on m_items staying as it was.
    // The dialog's answer is a QVariant, hence the map.
    connect(box, &PressableWidget::clicked, this, [this, prescription] { closeWith(prescription.toVariantMap()); });
    return box;
}

QCoro::Task<std::optional<QJsonObject>> RecentPrescriptionsDialog::show(QWidget* context, QString patientId)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new RecentPrescriptionsDialog(context, std::move(patientId)), dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // No answer means the dialog was closed without a choice; an answer that cannot become a map
    // is treated alike.
    if (!answer || !answer->canConvert<QVariantMap>())
        co_return std::nullopt;
    co_return QJsonObject::fromVariantMap(answer->toMap());
}

} // namespace oravela

#include "moc_recent_prescriptions_dialog.cpp"

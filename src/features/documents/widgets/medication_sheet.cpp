/*
 * Shows the controller's named drafts as a numbered list in a scroll area, or a hint when none is
 * named. Changes to the controller, to a draft's field or to the enabled state go through
 * scheduleRefresh(), which queues one refresh(). That does not patch entries: it builds a new list
 * with entry(), swaps it in, then restores focus and scroll position. Clicks go the other way,
 * into the controller's edit() and removeAt().
 */
#include "features/documents/widgets/medication_sheet.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/documents/models/prescription_medications_controller.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One written line as it reads on the sheet.
class MedicationSheetEntry : public PressableWidget
{
public:
    MedicationSheetEntry(bool current, bool interactive, QWidget* parent)
        : PressableWidget(parent)
        , m_current(current)
        , m_interactive(interactive)
    {
        setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Another line is brought into the form from the keyboard too.
        setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    }

protected:
    bool takesPresses() const override { return m_interactive; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_current || isHovered()) {
            QColor tint = currentAccent().primary;
            tint.setAlphaF(m_current ? 0.06 : 0.03);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 6, 6);
            painter.fillPath(path, tint);
        }
        if (hasFocus())
            paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
    }

private:
    bool m_current;
    bool m_interactive;
};

} // namespace

MedicationSheet::MedicationSheet(PrescriptionMedicationsController* controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
    , m_pages(new QStackedWidget(this))
    , m_empty(new QLabel(QStringLiteral("A receita aparece aqui, na ordem em que você lançar os medicamentos."), this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("prescription-sheet"));
    setStyleSheet(QStringLiteral("#prescription-sheet { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->addWidget(m_pages);
    m_empty->setObjectName(QStringLiteral("prescriptionSheetEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textRole", QStringLiteral("caption"));
    // Page 0 is the hint and page 1 the list; refresh() picks them by number, so the order of
    // these two calls matters.
    m_pages->addWidget(m_empty);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setObjectName(QStringLiteral("prescriptionSheetList"));
    m_pages->addWidget(m_scroll);
    connect(m_controller, &PrescriptionMedicationsController::changed, this, [this] {
        listenToLines();
        scheduleRefresh();
    });
    listenToLines();
    refresh();
}

void MedicationSheet::listenToLines()
{
    // Runs again whenever the controller changes, over drafts that may already be connected.
    // Qt::UniqueConnection drops the repeats, which it can do for a member function but not for a
    // lambda.
    for (MedicationDraft* draft : m_controller->drafts())
        connect(draft, &MedicationDraft::fieldChanged, this, &MedicationSheet::scheduleRefresh, Qt::UniqueConnection);
}

void MedicationSheet::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Queued rather than direct: refresh() deletes the old entries, and a change set off by a
    // click on one of them must let that click finish. Ten changes in one handler still give one
    // refresh.
    QMetaObject::invokeMethod(this, &MedicationSheet::refresh, Qt::QueuedConnection);
}

void MedicationSheet::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // entry() reads isEnabled() while it builds, so the entries on screen have to be replaced.
    if (event->type() == QEvent::EnabledChange)
        scheduleRefresh();
}

void MedicationSheet::refresh()
{
    // Cleared first, so that a change arriving during the rebuild queues another refresh.
    m_refreshPending = false;
    // Holds places in the full draft list. With a named, an unnamed and a named draft it is {0,
    // 2}: the sheet numbers them 1 and 2, while edit and removal use 0 and 2.
    QList<int> writtenIndices;
    for (int i = 0; i < m_controller->drafts().size(); ++i) {
        if (m_controller->drafts().at(i)->isNamed())
            writtenIndices.append(i);
    }
    m_entryCount = int(writtenIndices.size());
    m_pages->setCurrentIndex(writtenIndices.isEmpty() ? 0 : 1);
    // Read before setWidget(), which puts the bar back to the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The entries are made again: an entry that held the keyboard hands it to the current line's entry.
    const bool focused = m_entries && m_entries->isAncestorOf(QApplication::focusWidget());
    auto* entries = new QWidget;
    auto* column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Set before the loop because entry() takes m_entries as the parent. The earlier list lives on
    // in the scroll area until setWidget() below deletes it.
    m_entries = entries;
    QWidget* focusTarget = nullptr;
    for (int n = 0; n < writtenIndices.size(); ++n) {
        if (n > 0)
            column->addWidget(new MedicationDashedRule(entries));
        QWidget* made = entry(n + 1, writtenIndices.at(n));
        column->addWidget(made);
        if (focused && writtenIndices.at(n) == m_controller->currentIndex())
            focusTarget = made;
    }
    column->addStretch(1);
    m_scroll->setWidget(entries);
    // A scroll area shows a widget given after it is on screen only when told.
    entries->show();
    // Comes after the swap, since deleting the old list takes the focus from an entry inside it.
    if (focusTarget)
        focusTarget->setFocus(Qt::OtherFocusReason);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    keepLastVisible(writtenIndices);
}

// `number` is what the reader sees, `index` the draft's place in the controller. The click
// handlers keep `index` as it was at build time, so entries must be rebuilt when drafts move.
QWidget* MedicationSheet::entry(int number, int index)
{
    const MedicationDraft* draft = m_controller->drafts().at(index);
    const bool current = index == m_controller->currentIndex();
    const bool interactive = isEnabled();
    auto* box = new MedicationSheetEntry(current, interactive, m_entries);
    box->setObjectName(QStringLiteral("prescriptionSheetEntry"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(
        makeWrappedLabel(QString::number(number) + QStringLiteral(". ") + draft->headline(), box, "subtitle"), 1,
        Qt::AlignTop);
    if (!draft->quantityLabel().isEmpty()) {
        top->addSpacing(12);
        top->addWidget(makeWrappedLabel(draft->quantityLabel(), box, "subtitle"), 0, Qt::AlignTop);
    }
    if (current && interactive) {
        top->addSpacing(8);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover medicamento"), box, 18, 28);
        remove->setObjectName(QStringLiteral("prescriptionSheetRemove"));
        remove->setIconColor(appColors().inkMuted);
        connect(remove, &QAbstractButton::clicked, m_controller, [this, index] { m_controller->removeAt(index); });
        top->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (!draft->usage().isEmpty())
        column->addWidget(makeWrappedLabel(draft->usage(), box));
    if (!draft->note().isEmpty())
        column->addWidget(makeWrappedLabel(QStringLiteral("Obs.: ") + draft->note(), box, "caption"));
    connect(box, &PressableWidget::clicked, m_controller, [this, index] { m_controller->edit(index); });
    return box;
}

// Typing into the last line, or adding or dropping a written one, scrolls the sheet to its end.
void MedicationSheet::keepLastVisible(const QList<int>& writtenIndices)
{
    // With written drafts {0, 2}, current draft 2 scrolls to the end on every refresh. Current
    // draft 0 leaves the position alone as long as the count stays at the remembered 2; a third
    // written draft, or the loss of one, scrolls again.
    const bool typingLast = !writtenIndices.isEmpty() && writtenIndices.last() == m_controller->currentIndex();
    if (!typingLast && writtenIndices.size() == m_lastWrittenCount)
        return;
    m_lastWrittenCount = int(writtenIndices.size());
    // Queued so that the new entries can be laid out first; the maximum is read inside the lambda
    // because that layout may change it.
    QMetaObject::invokeMethod(
        this, [this] { m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum()); },
        Qt::QueuedConnection);
}

MedicationDashedRule::MedicationDashedRule(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(17);
}

// One dash for every 8 px, rounded down: 200 px gives 25, 5 px gives 0, raised to 1, and from 3200
// px on it stays at 400.
int MedicationDashedRule::dashCount(int width) { return std::clamp(width / 8, 1, 400); }

QSize MedicationDashedRule::sizeHint() const { return { 40, 17 }; }

void MedicationDashedRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int count = dashCount(width());
    // The gaps share what the dashes leave, so the last dash ends at the right edge: at 200 px,
    // (200 - 100) / 24 is about 4.17. The test for a single dash avoids a division by zero.
    const double gap = count > 1 ? double(width() - count * 4) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
        painter.fillRect(QRectF(i * (4 + gap), 8, 4, 1), appColors().border);
}

} // namespace oravela

#include "moc_medication_sheet.cpp"

/*
 * Asks which exam markers go into a comparison, with a checkbox for each and a master box that
 * switches them together. The set of checked keys is the state that counts, and the boxes are
 * drawn from it. A toggled box changes the set and calls refresh(), which brings the boxes, the
 * master box and the confirm button in line. Boxes and markers are matched by index, so the marker
 * list must keep its order once the rows are built. Confirming closes with the checked keys;
 * cancelling rejects the dialog.
 */
#include "features/clinical_media/widgets/exam_compare_markers_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/clinical_media/models/exam_texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

ExamCompareMarkersDialog::ExamCompareMarkersDialog(QWidget* context, JsonList markers)
    : AppDialog(dialogParentFor(context))
    , m_markers(std::move(markers))
{
    setObjectName(QStringLiteral("examCompareMarkersDialog"));
    const QString title = QStringLiteral("Quais exames entram no comparativo");
    setWindowTitle(title);
    // 520 for the list, the margins beside it; on a compact window, the window's width.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520 + 2 * 24)));
    // Filled before the boxes exist: they are created unchecked, and the refresh() that ends the
    // constructor checks them from this set.
    for (const QJsonObject& marker : m_markers)
        m_checked.insert(readText(marker, u"key"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title));
    m_all = new QCheckBox(this);
    m_all->setObjectName(QStringLiteral("examMarkersAll"));
    // Bound to clicked rather than toggled: refresh() sets this box from code, which must not
    // count as a press.
    connect(m_all, &QCheckBox::clicked, this, [this] { toggleAll(); });
    column->addWidget(m_all);
    column->addWidget(new DividerLine(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // 420 high, less on a short window so the buttons stay on screen.
    const QWidget* window = dialogParentFor(context);
    // A window 600 high gives 320, one 900 high stops at 420 and one 400 high is held at 160.
    scroll->setFixedHeight(window ? std::clamp(window->height() - 280, 160, 420) : 420);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (const QJsonObject& marker : m_markers) {
        const QString key = readText(marker, u"key");
        auto* box = new QCheckBox(plainButtonText(readText(marker, u"name")), list);
        box->setObjectName(QStringLiteral("examMarker"));
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (on)
                m_checked.insert(key);
            else
                m_checked.remove(key);
            refresh();
        });
        rows->addWidget(box);
        QLabel* subtitle = makeWrappedLabel(examMarkerSubtitle(marker), list, "caption");
        subtitle->setContentsMargins(24, 0, 0, 4);
        rows->addWidget(subtitle);
        m_boxes.append(box);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // On the dialog's own surface: setWidget() fills the content with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_generate = makeFilledButton(QStringLiteral("Gerar comparativo"));
    connect(m_generate, &QPushButton::clicked, this, [this] { closeWith(checkedInOrder()); });
    column->addWidget(new DialogActions({ cancel, m_generate }));
    refresh();
}

// With 3 of 5 checked a press checks the other two; with 5 of 5 it clears them. The target is
// settled before the loop because each box that changes updates m_checked through its handler. The
// closing refresh() matters even without boxes, since the press has already flipped the master
// box.
void ExamCompareMarkersDialog::toggleAll()
{
    const bool allChecked = m_checked.size() == m_boxes.size();
    for (QCheckBox* box : m_boxes)
        box->setChecked(!allChecked);
    refresh();
}

void ExamCompareMarkersDialog::refresh()
{
    // An empty list has 0 of 0 checked, which must not read as "all checked".
    const bool allChecked = !m_boxes.isEmpty() && m_checked.size() == m_boxes.size();
    m_all->setChecked(allChecked);
    m_all->setText(allChecked ? QStringLiteral("Desmarcar todos") : QStringLiteral("Marcar todos"));
    for (int i = 0; i < m_boxes.size(); ++i) {
        // Unblocked, setChecked() would emit toggled, whose handler calls refresh() again in the
        // middle of this loop.
        const QSignalBlocker quiet(m_boxes.at(i));
        m_boxes.at(i)->setChecked(m_checked.contains(readText(m_markers.at(i), u"key")));
    }
    m_generate->setEnabled(!m_checked.isEmpty());
}

// A QSet has no order of its own, so the marker list is walked and the set is asked only for
// membership.
QStringList ExamCompareMarkersDialog::checkedInOrder() const
{
    QStringList keys;
    for (const QJsonObject& marker : m_markers) {
        if (const QString key = readText(marker, u"key"); m_checked.contains(key))
            keys.append(key);
    }
    return keys;
}

QCoro::Task<std::optional<QStringList>> showExamCompareMarkersDialog(QWidget* context, JsonList markers)
{
    auto run
        = runAppDialog(new ExamCompareMarkersDialog(context, std::move(markers)), ExamCompareMarkersDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toStringList();
}

} // namespace oravela

#include "moc_exam_compare_markers_dialog.cpp"

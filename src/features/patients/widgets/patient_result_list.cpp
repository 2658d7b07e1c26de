/*
 * Shows the patients handed to setContent as rows of a QListView over a PatientResultModel, with
 * text labels above and below it, and emits chosen with a patient's JSON map. setContent refills
 * the model and the labels, decides which of them are visible and puts the highlight on the first
 * row. The highlight has no field of its own: it is the view's current index. A press on a row and
 * chooseHighlighted both end in choose.
 */
#include "features/patients/widgets/patient_result_list.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/patients/models/patient_result_model.h"
#include "features/patients/widgets/patient_result_delegate.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace oravela {

namespace {

bool patientListMasksCpf()
{
    // Negated because the permission grants sight of the CPF. setContent reads it anew on each
    // call, so a changed permission reaches the rows with the next content.
    return !hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("patients.pii.cpf"));
}

} // namespace

PatientResultList::PatientResultList(QWidget* parent)
    : QWidget(parent)
    , m_view(new QListView(this))
    , m_model(new PatientResultModel(this))
{
    setObjectName(QStringLiteral("patientResultList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // addText appends to the layout, so the order of these calls is the order on screen: caption,
    // view, hint, message. The layout must already be installed.
    m_caption = addText(12);
    m_view->setObjectName(QStringLiteral("patientResultView"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new PatientResultDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    // The rows sit on the panel or the dialog as they are, without the framed surface of the kit's lists.
    m_view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is measured by itself instead of taking the first row's size for the rest.
    m_view->setUniformItemSizes(false);
    // The search box keeps the focus: a press on a row chooses it before the box could lose it.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setMouseTracking(true);
    m_view->viewport()->setAttribute(Qt::WA_Hover);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_view, 1);
    m_hint = addText(12);
    m_message = addText(16);
    m_message->setAlignment(Qt::AlignCenter);
    connect(m_view, &QListView::pressed, this, [this](const QModelIndex& index) {
        if (index.isValid())
            choose(index.row());
    });
    // Rows are painted by the delegate and have no widgets of their own, so the whole viewport
    // repaints when an image arrives.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, m_view->viewport(), qOverload<>(&QWidget::update));
}

QLabel* PatientResultList::addText(int padding)
{
    auto* label = new QLabel(this);
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setWordWrap(true);
    label->setContentsMargins(padding, padding, padding, padding);
    label->hide();
    layout()->addWidget(label);
    return label;
}

void PatientResultList::setContent(const Content& content)
{
    const bool rows = !content.patients.isEmpty();
    // The caption and the hint need rows, the message needs their absence. With no rows and no
    // message everything is hidden and sizeHint gives a height of 0.
    m_model->setPatients(content.patients, patientListMasksCpf());
    m_caption->setText(content.caption);
    m_caption->setVisible(rows && !content.caption.isEmpty());
    m_hint->setText(content.hint.value_or(QString()));
    m_hint->setVisible(rows && content.hint.has_value());
    m_message->setText(content.message);
    m_message->setVisible(!rows && !content.message.isEmpty());
    m_view->setVisible(rows);
    // Runs after the model is refilled, so row 0 is looked up among the new patients; -1 clears
    // the highlight.
    setHighlighted(rows ? 0 : -1);
    m_view->scrollToTop();
    // The size hint depends on the content, and the parent layout asks for it again only when
    // told.
    updateGeometry();
}

int PatientResultList::rowCount() const { return m_model->rowCount(); }

int PatientResultList::highlighted() const
{
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void PatientResultList::setHighlighted(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_view->setCurrentIndex(index);
    if (index.isValid())
        m_view->scrollTo(index);
}

void PatientResultList::moveHighlight(int step)
{
    // With no rows the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (rowCount() == 0)
        return;
    // Stops at the ends instead of wrapping. With 5 rows, a step of 1 from row 4 gives 5, clamped
    // to 4; from no highlight (-1) it gives row 0.
    setHighlighted(std::clamp(highlighted() + step, 0, rowCount() - 1));
}

bool PatientResultList::chooseHighlighted()
{
    const int row = highlighted();
    if (row < 0 || row >= rowCount())
        return false;
    choose(row);
    return true;
}

void PatientResultList::choose(int row)
{
    // A copy: whoever hears the choice may refill the list, and the model's row with it.
    const QJsonObject patient = m_model->patient(row);
    Q_EMIT chosen(patient);
}

QSize PatientResultList::sizeHint() const
{
    int height = 0;
    for (const QLabel* label : { m_caption, m_hint, m_message }) {
        // isHidden reads the widget's own flag, so the sum is right even before the parent is on
        // screen.
        if (!label->isHidden())
            height += label->heightForWidth(std::max(width(), 280));
    }
    if (!m_view->isHidden()) {
        int rows = 0;
        // Measuring stops once the cap is reached, so a long list costs little. Rows of 60 px add
        // up to 300 after five and 360 after six; the loop ends there and the result is cut to
        // 320.
        for (int row = 0; row < rowCount() && rows < maxListHeight; ++row)
            rows += m_view->sizeHintForRow(row);
        height += rows;
    }
    return { 280, std::min(height, maxListHeight) };
}

} // namespace oravela

#include "moc_patient_result_list.cpp"

/*
 * Shows two photos on black, either in two views next to each other or together in one view, with
 * header buttons to switch between the two. The constructor builds the header and both pages
 * before it calls showPhotos() and setMode(), since these use widgets the builders create. The two
 * photo records are the state behind the pictures: invert() exchanges them and showPhotos() fills
 * the views and captions from them again. A zoom change in one side view goes through mirror() to
 * the other, unless the switch, the mode or the guard flag stops it.
 */
#include "features/clinical_media/widgets/clinical_photo_compare_dialog.h"

#include "core/json/json_read.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/widgets/clinical_photo_zoom_view.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace oravela {

namespace {

// These words go with the position, not the photo: showPhotos() passes "Antes" for whichever photo
// is on the left, so after a swap the same photo gets the other word.
const QString before = QStringLiteral("Antes");
const QString after = QStringLiteral("Depois");

QUrl photoUrl(const QJsonObject& photo) { return QUrl(readText(photo, u"download_url")); }

QLabel* whiteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default, so a caption containing tags would be drawn as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

// Keeps two captions 12 px from the lower left and lower right corners of the view they float over.
class CornerCaptions final : public QObject
{
public:
    // The view is the parent, so this object goes away with it. The captions must be children of
    // that view, because place() moves them in its coordinates.
    CornerCaptions(QWidget* view, QLabel* left, QLabel* right)
        : QObject(view)
        , m_view(view)
        , m_left(left)
        , m_right(right)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A floating caption whose size hint changes can post a LayoutRequest to the view, so new
        // text is placed again as well as a new view size.
        if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        // The event is only observed; the view still handles it.
        return false;
    }

private:
    void place()
    {
        constexpr int margin = 12;
        for (QLabel* caption : { m_left, m_right }) {
            // The size must be brought up to date before the moves below, which count back from
            // it. In a 600 by 400 view, a caption of 100 by 24 goes to y = 400 - 12 - 24 = 364,
            // and on the right to x = 600 - 12 - 100 = 488.
            caption->adjustSize();
            caption->raise();
        }
        m_left->move(margin, m_view->height() - margin - m_left->height());
        m_right->move(m_view->width() - margin - m_right->width(), m_view->height() - margin - m_right->height());
    }

    QWidget* m_view;
    QLabel* m_left;
    QLabel* m_right;
};

QPushButton* segment(const QString& text, const QString& icon, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(text, parent);
    button->setIcon(themedIcon(icon, Qt::white));
    button->setProperty("iconName", icon);
    button->setCheckable(true);
    // Auto-exclusive buttons work as a group when they share a parent, so both segments must be
    // created in the same header. Clicking the checked one leaves it checked.
    button->setAutoExclusive(true);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid rgba(255, 255, 255, 90); "
        "border-radius: 6px; padding: 6px 12px; } QPushButton:checked { background: rgba(255, 255, 255, "
        "60); }"));
    return button;
}

} // namespace

ClinicalPhotoCompareDialog::ClinicalPhotoCompareDialog(
    QWidget* context, QJsonObject beforePhoto, QJsonObject afterPhoto)
    : AppDialog(dialogParentFor(context))
    , m_leftPhoto(std::move(beforePhoto))
    , m_rightPhoto(std::move(afterPhoto))
{
    setObjectName(QStringLiteral("clinicalPhotoCompareDialog"));
    setWindowTitle(QStringLiteral("Comparar fotos"));
    setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the black off the child widgets; the name must match the one
    // set above.
    setStyleSheet(QStringLiteral("#clinicalPhotoCompareDialog { background: black; }"));
    QWidget* window = dialogParentFor(context);
    // Without a window to measure, the height is worked out from 1366 by 768.
    const QSize room = window ? window->size() : QSize(1366, 768);
    resize(int(DialogMetrics::dialogWidth(context, 1300)),
        int(DialogMetrics::dialogHeight(room.height(), room.width(), 0.92)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());
    m_stack = new QStackedWidget(this);
    // The order of the pages matters: setMode() selects index 0 for side by side and 1 for the
    // overlay.
    m_stack->addWidget(buildSideBySide());
    m_stack->addWidget(buildOverlay());
    layout->addWidget(m_stack, 1);
    showPhotos();
    setMode(Mode::sideBySide);
}

QWidget* ClinicalPhotoCompareDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* flow = new FlowLayout(header, 12, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    QLabel* title = whiteLabel(QStringLiteral("Comparar fotos"), header);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 600;"));
    flow->addWidget(title);
    m_sideButton = segment(QStringLiteral("Lado a lado"), QStringLiteral("view_column"), header);
    m_overlayButton = segment(QStringLiteral("Sobreposição"), QStringLiteral("layers"), header);
    // clicked is used rather than toggled, so the setChecked() calls in setMode() do not call
    // setMode() again.
    connect(m_sideButton, &QPushButton::clicked, this, [this] { setMode(Mode::sideBySide); });
    connect(m_overlayButton, &QPushButton::clicked, this, [this] { setMode(Mode::overlay); });
    flow->addWidget(m_sideButton);
    flow->addWidget(m_overlayButton);
    m_syncRow = new QWidget(header);
    auto* sync = new QHBoxLayout(m_syncRow);
    sync->setContentsMargins(0, 0, 0, 0);
    m_sync = new AppSwitch(m_syncRow);
    m_sync->setObjectName(QStringLiteral("clinicalPhotoSyncZoom"));
    m_sync->setChecked(true);
    m_sync->setAccessibleName(QStringLiteral("Zoom sincronizado"));
    sync->addWidget(m_sync);
    sync->addWidget(whiteLabel(QStringLiteral("Zoom sincronizado"), m_syncRow));
    flow->addWidget(m_syncRow);
    QPushButton* invert = makeTextButton(QStringLiteral("Inverter"), header);
    invert->setIcon(themedIcon(u"swap_horiz", Qt::white));
    invert->setStyleSheet(QStringLiteral("color: white;"));
    connect(invert, &QPushButton::clicked, this, &ClinicalPhotoCompareDialog::invert);
    flow->addWidget(invert);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header);
    close->setIconColor(Qt::white);
    connect(close, &AppIconButton::clicked, this, &QDialog::reject);
    flow->addWidget(close);
    return header;
}

QWidget* ClinicalPhotoCompareDialog::buildSideBySide()
{
    // Created without a parent; the stacked widget takes ownership when the constructor adds the
    // page.
    auto* page = new QWidget;
    const bool compact = AppBreakpoints::isCompact(this);
    auto* layout = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Builds one half and hands its view back through the reference, so m_left and m_right are set
    // only after both calls below. The caption starts empty and is filled by showPhotos().
    const auto side = [this, page](ClinicalPhotoZoomView*& view, QList<QLabel*>& captions) {
        auto* column = new QWidget(page);
        auto* inner = new QVBoxLayout(column);
        inner->setContentsMargins(0, 0, 0, 0);
        view = new ClinicalPhotoZoomView(column);
        inner->addWidget(view, 1);
        QLabel* caption = whiteLabel(QString(), column);
        caption->setContentsMargins(8, 8, 8, 8);
        captions.append(caption);
        inner->addWidget(caption);
        return column;
    };
    layout->addWidget(side(m_left, m_leftCaptions), 1);
    auto* line = new QWidget(page);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 61);"));
    (compact ? line->setFixedHeight(1) : line->setFixedWidth(1));
    layout->addWidget(line);
    layout->addWidget(side(m_right, m_rightCaptions), 1);
    m_left->setObjectName(QStringLiteral("clinicalPhotoLeft"));
    m_right->setObjectName(QStringLiteral("clinicalPhotoRight"));
    // Both directions are connected; m_mirroring in mirror() keeps them from answering each other.
    connect(m_left, &ClinicalPhotoZoomView::zoomChanged, this, [this] { mirror(m_left, m_right); });
    connect(m_right, &ClinicalPhotoZoomView::zoomChanged, this, [this] { mirror(m_right, m_left); });
    return page;
}

QWidget* ClinicalPhotoCompareDialog::buildOverlay()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_overlay = new ClinicalPhotoZoomView(page);
    m_overlay->setObjectName(QStringLiteral("clinicalPhotoOverlay"));
    layout->addWidget(m_overlay, 1);
    // The captions sit over the photos' lower corners, so the whole height stays for the photos.
    const auto caption = [this](const char* name) {
        // The parent is the view itself and no layout holds the label, so it floats over the
        // photos and needs CornerCaptions to place it.
        QLabel* label = whiteLabel(QString(), m_overlay);
        label->setObjectName(QString::fromLatin1(name));
        label->setAttribute(Qt::WA_StyledBackground, true);
        // Mouse events over a caption go to the view below, so a drag can start there too.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        label->setStyleSheet(
            QStringLiteral("color: white; background: rgba(0, 0, 0, 0.6); border-radius: 6px; padding: 4px 8px;"));
        return label;
    };
    // Joining the same lists as the side-by-side captions lets one pass in showPhotos() update
    // both modes.
    m_leftCaptions.append(caption("clinicalPhotoOverlayLeftCaption"));
    m_rightCaptions.append(caption("clinicalPhotoOverlayRightCaption"));
    // last() is the label appended just above, whatever the lists held before. The pointer is not
    // kept because the view owns the object.
    new CornerCaptions(m_overlay, m_leftCaptions.last(), m_rightCaptions.last());
    return page;
}

void ClinicalPhotoCompareDialog::mirror(ClinicalPhotoZoomView* from, ClinicalPhotoZoomView* to)
{
    if (!m_sync->isChecked() || m_mode != Mode::sideBySide || m_mirroring)
        return;
    // setZoom() may make the other view report a change in turn. For example, m_left changes,
    // m_right is set, and its signal comes back here with the roles exchanged; the flag ends it
    // there.
    m_mirroring = true;
    to->setZoom(from->zoom());
    m_mirroring = false;
}

// Brings buttons, switch row and page in line with the mode. The buttons are set here as well
// because the constructor calls this without a click. The switch row is hidden in the overlay,
// where a single view leaves nothing to synchronise.
void ClinicalPhotoCompareDialog::setMode(Mode mode)
{
    m_mode = mode;
    m_sideButton->setChecked(mode == Mode::sideBySide);
    m_overlayButton->setChecked(mode == Mode::overlay);
    m_syncRow->setVisible(mode == Mode::sideBySide);
    m_stack->setCurrentIndex(mode == Mode::sideBySide ? 0 : 1);
}

void ClinicalPhotoCompareDialog::invert()
{
    // Only the records change places; the views stay put, and showPhotos() must follow for the
    // swap to be seen.
    std::swap(m_leftPhoto, m_rightPhoto);
    showPhotos();
}

void ClinicalPhotoCompareDialog::showPhotos()
{
    // A side view gets one photo and no second one; the overlay gets both, the left one first.
    m_left->setPhotos(photoUrl(m_leftPhoto), std::nullopt);
    m_right->setPhotos(photoUrl(m_rightPhoto), std::nullopt);
    m_overlay->setPhotos(photoUrl(m_leftPhoto), photoUrl(m_rightPhoto));
    for (QLabel* label : m_leftCaptions)
        label->setText(clinicalPhotoCompareCaption(m_leftPhoto, before));
    for (QLabel* label : m_rightCaptions)
        label->setText(clinicalPhotoCompareCaption(m_rightPhoto, after));
}

ClinicalPhotoCompareDialog* showClinicalPhotoCompareDialog(QWidget* context, QJsonObject before, QJsonObject after)
{
    auto* dialog = new ClinicalPhotoCompareDialog(context, std::move(before), std::move(after));
    // The returned pointer is valid only until the dialog closes, so a caller that keeps it must
    // allow for the deletion.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace oravela

#include "moc_clinical_photo_compare_dialog.cpp"

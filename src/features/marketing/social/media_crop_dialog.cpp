/*
 * Walks one picture through two stacked pages, crop first and colour adjustments second, and
 * returns the edited bytes to a coroutine caller. The bytes given at the start are replaced by
 * each successful turn; a crop derives a second buffer from them, and finishing bakes the colour
 * matrix into that second buffer. Turning, cropping and baking run asynchronously, each with a
 * flag that is raised before the work starts and lowered when its answer lets the dialog go on.
 * The handlers change that state first and then call refresh(), which derives titles, selection
 * and enabled buttons from it.
 */
#include "features/marketing/social/media_crop_dialog.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/media_picture.h"
#include "features/marketing/social/media_crop_view.h"
#include "features/marketing/social/media_filter_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace oravela {

namespace {

// One crop shape on offer. The ratio is width over height, so 4:5 is 0.8, and nullopt leaves the
// shape free.
struct AspectOption
{
    const char16_t* label;
    std::optional<double> ratio;
};

// Chips are built in this order and refresh() matches them back by position, so entry i must stay
// the entry of chip i.
const std::array<AspectOption, 4> aspectOptions { { { u"1:1", 1.0 }, { u"4:5", 0.8 }, { u"16:9", 16.0 / 9.0 },
    { u"Livre", std::nullopt } } };

// Slider positions are whole numbers, so a position is divided by this to get the stored value: 25
// becomes 0.25, and the ends are -1 and 1.
constexpr int sliderSteps = 100;

// Windows narrower than 600 give the dialog their full width, wider ones 520. The height leaves 32
// free up to a limit of 680: a 1024 x 700 window gives 520 x 668, which is also the result without
// a window.
QSize dialogSizeFor(const QWidget* window)
{
    const QSize room = window ? window->size() : QSize(1024, 700);
    const int width = room.width() < 600 ? room.width() : std::min(520, room.width() - 64);
    return { width, std::min(680, room.height() - 32) };
}

} // namespace

// Both pages must be built before showPicture() and refresh(), because those use the view, chips
// and buttons that the builders create.
MediaCropDialog::MediaCropDialog(QWidget* context, QByteArray bytes)
    : AppDialog(dialogParentFor(context))
    , m_bytes(std::move(bytes))
{
    setObjectName(QStringLiteral("mediaCropDialog"));
    resize(dialogSizeFor(dialogParentFor(context)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    m_title = new AppDialogTitle(QStringLiteral("Recortar imagem"), this);
    column->addWidget(m_title);
    m_steps = new QStackedWidget(this);
    // The order of these two calls fixes the page indexes: 0 is the crop and 1 the adjustments,
    // which isAdjusting(), crop() and backToCrop() count on.
    m_steps->addWidget(buildCrop());
    m_steps->addWidget(buildAdjust());
    column->addWidget(m_steps, 1);
    // A turn or crop that is under way finishes into nothing once the dialog is gone (whileAlive).
    setLeaveGuard([this] { return !m_cropping; }, [] {});
    showPicture();
    refresh();
}

QWidget* MediaCropDialog::buildCrop()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_view = new MediaCropView(page);
    column->addWidget(m_view, 1);
    auto* chips = new QWidget(page);
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const AspectOption& option : aspectOptions) {
        auto* chip = new ConversationFilterChip(QString::fromUtf16(option.label), chips);
        connect(chip, &ConversationFilterChip::clicked, this, [this, ratio = option.ratio] { chooseAspect(ratio); });
        flow->addWidget(chip);
        m_aspectChips.append(chip);
    }
    m_rotate = new ConversationFilterChip(QStringLiteral("Girar"), chips);
    m_rotate->setIconName(QStringLiteral("rotate_right"));
    connect(m_rotate, &ConversationFilterChip::clicked, this, &MediaCropDialog::rotate);
    flow->addWidget(m_rotate);
    column->addWidget(chips);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), page);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_next = makeFilledButton(QStringLiteral("Avançar"), page);
    connect(m_next, &QPushButton::clicked, this, &MediaCropDialog::crop);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_next);
    column->addLayout(buttons);
    return page;
}

QWidget* MediaCropDialog::buildAdjust()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_preview = new MediaFilterPreview(page);
    column->addWidget(m_preview, 1);
    // The presets stay on one row of fixed height that scrolls sideways when it is wider than the
    // dialog.
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(36);
    auto* row = new QWidget(scroll);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    const QList<ColorPreset>& presets = colorPresets();
    for (int i = 0; i < presets.size(); ++i) {
        auto* chip = new ConversationFilterChip(presets[i].label, row);
        // The chip's position is the preset's index, the same number refresh() compares with
        // m_adjust.preset.
        connect(chip, &ConversationFilterChip::clicked, this, [this, i] { choosePreset(i); });
        rowLayout->addWidget(chip);
        m_presetChips.append(chip);
    }
    rowLayout->addStretch(1);
    scroll->setWidget(row);
    column->addWidget(scroll);
    column->addWidget(
        sliderRow(QStringLiteral("brightness_6"), QStringLiteral("Brilho"), &ColorAdjustment::brightness));
    column->addWidget(sliderRow(QStringLiteral("contrast"), QStringLiteral("Contraste"), &ColorAdjustment::contrast));
    column->addWidget(
        sliderRow(QStringLiteral("water_drop"), QStringLiteral("Saturação"), &ColorAdjustment::saturation));
    auto* buttons = new QHBoxLayout;
    m_back = makeTextButton(QStringLiteral("Recorte"), page);
    m_back->setIcon(themedIcon(u"arrow_back", appColors().sage600));
    connect(m_back, &QPushButton::clicked, this, &MediaCropDialog::backToCrop);
    m_done = makeFilledButton(QStringLiteral("Concluir"), page);
    connect(m_done, &QPushButton::clicked, this, &MediaCropDialog::finish);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    column->addLayout(buttons);
    return page;
}

// The member pointer tells the row which field of m_adjust it writes, so one builder serves all
// three sliders. Moving the contrast slider to -30 stores -0.3 in contrast and hands the preview a
// new matrix; no pixels are baked here.
QWidget* MediaCropDialog::sliderRow(const QString& icon, const QString& caption, double ColorAdjustment::*value)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* mark = new QLabel(row);
    mark->setObjectName(caption + QStringLiteral("Icon"));
    mark->setProperty("icon", icon);
    mark->setPixmap(iconPixmap(icon, appColors().inkMuted, 18));
    auto* label = new QLabel(caption, row);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(76);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(caption);
    slider->setAccessibleName(caption);
    slider->setRange(-sliderSteps, sliderSteps);
    slider->setValue(0);
    connect(slider, &QSlider::valueChanged, this, [this, value](int position) {
        m_adjust.*value = double(position) / sliderSteps;
        m_preview->setMatrix(adjustmentMatrix(m_adjust));
    });
    m_sliders.append(slider);
    layout->addWidget(mark);
    layout->addWidget(label);
    layout->addWidget(slider, 1);
    return row;
}

bool MediaCropDialog::isAdjusting() const { return m_steps->currentIndex() == 1; }

// Runs for the first picture and again after each turn. The ratio is given to the view again so
// that the new picture is cropped with the shape whose chip is selected.
void MediaCropDialog::showPicture()
{
    m_view->setPicture(decodeMediaPicture(m_bytes));
    m_view->setAspectRatio(m_ratio);
}

void MediaCropDialog::refresh()
{
    m_title->setText(isAdjusting() ? QStringLiteral("Filtros e ajustes") : QStringLiteral("Recortar imagem"));
    // Comparing doubles exactly works here because m_ratio is either the initial 1.0 or a copy of
    // a table entry. Two empty ratios also compare equal, which selects "Livre".
    for (qsizetype i = 0; i < m_aspectChips.size(); ++i)
        m_aspectChips[i]->setSelected(aspectOptions[size_t(i)].ratio == m_ratio);
    m_rotate->setEnabled(!m_rotating && !m_cropping);
    m_rotate->setBusy(m_rotating);
    m_cancel->setEnabled(!m_cropping);
    m_next->setEnabled(!m_cropping && !m_rotating);
    m_next->setText(m_cropping ? QStringLiteral("Recortando…") : QStringLiteral("Avançar"));
    // The picture is baked with the look chosen when "Concluir" was pressed: no other look is offered meanwhile.
    for (qsizetype i = 0; i < m_presetChips.size(); ++i) {
        m_presetChips[i]->setSelected(i == m_adjust.preset);
        m_presetChips[i]->setEnabled(!m_applying);
    }
    for (QSlider* slider : m_sliders)
        slider->setEnabled(!m_applying);
    m_back->setEnabled(!m_applying);
    m_done->setEnabled(!m_applying);
    m_done->setText(m_applying ? QStringLiteral("Aplicando…") : QStringLiteral("Concluir"));
}

void MediaCropDialog::chooseAspect(std::optional<double> ratio)
{
    m_ratio = ratio;
    m_view->setAspectRatio(ratio);
    refresh();
}

// The turned bytes replace m_bytes, so turns add up and a later crop sees them. When the turn
// gives nothing or throws, the picture stays as it was and the button is enabled again without a
// notice.
void MediaCropDialog::rotate()
{
    if (m_rotating || m_cropping)
        return;
    m_rotating = true;
    refresh();
    whileAlive(
        this, rotateMediaPictureLater(m_bytes),
        [this](const std::optional<QByteArray>& turned) {
            m_rotating = false;
            if (turned) {
                m_bytes = *turned;
                showPicture();
            }
            refresh();
        },
        [this](std::exception_ptr) {
            m_rotating = false;
            refresh();
        });
}

void MediaCropDialog::crop()
{
    if (m_cropping || m_rotating)
        return;
    m_cropping = true;
    refresh();
    // Captured by value in both callbacks below, since they can run after crop() has returned and
    // its locals are gone.
    const auto failed = [this] {
        m_cropping = false;
        refresh();
        AppNotice::show(this, QStringLiteral("Não foi possível recortar a imagem."));
    };
    whileAlive(
        this, cropMediaPictureLater(m_bytes, m_view->cropRect()),
        [this, failed](const std::optional<QByteArray>& cropped) {
            if (!cropped) {
                failed();
                return;
            }
            m_cropping = false;
            m_cropped = *cropped;
            m_preview->setPicture(decodeMediaPicture(*m_cropped));
            // m_adjust outlives a return to the crop page, so the look chosen earlier is applied
            // to the newly cropped picture.
            m_preview->setMatrix(adjustmentMatrix(m_adjust));
            m_steps->setCurrentIndex(1);
            refresh();
        },
        [failed](std::exception_ptr) { failed(); });
}

// m_bytes was never cropped, so the next crop starts from the whole picture again, with its turns.
void MediaCropDialog::backToCrop()
{
    if (m_applying)
        return;
    m_steps->setCurrentIndex(0);
    refresh();
}

// Only the preset changes; the slider values stay in m_adjust and go into the same matrix.
void MediaCropDialog::choosePreset(int index)
{
    if (m_applying)
        return;
    m_adjust.preset = index;
    m_preview->setMatrix(adjustmentMatrix(m_adjust));
    refresh();
}

void MediaCropDialog::finish()
{
    // Without a crop there is nothing to bake, and the dereference below needs one.
    if (m_applying || !m_cropped)
        return;
    m_applying = true;
    refresh();
    const auto failed = [this] {
        m_applying = false;
        refresh();
        AppNotice::show(this, QStringLiteral("Não foi possível aplicar os ajustes."));
    };
    whileAlive(
        this, bakeMediaPictureLater(*m_cropped, adjustmentMatrix(m_adjust)),
        [this, failed](const std::optional<QByteArray>& baked) {
            if (!baked) {
                failed();
                return;
            }
            // m_applying stays raised on success, so the controls remain off while the dialog
            // closes.
            closeWith(*baked);
        },
        [failed](std::exception_ptr) { failed(); });
}

QCoro::Task<std::optional<QByteArray>> editMediaPicture(QWidget* context, QByteArray bytes)
{
    auto* dialog = new MediaCropDialog(context, std::move(bytes));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, MediaCropDialog::dialogKey);
    // Only a byte array counts as a result; a dialog left without one, or closed with another
    // type, gives nullopt.
    if (!answer || answer->typeId() != QMetaType::QByteArray)
        co_return std::nullopt;
    co_return answer->toByteArray();
}

} // namespace oravela

#include "moc_media_crop_dialog.cpp"

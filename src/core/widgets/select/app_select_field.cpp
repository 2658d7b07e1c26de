#include "core/widgets/select/app_select_field.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option_model.h"
#include "core/widgets/data/app_entity_code_badge.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/select/app_select_avatar.h"
#include "core/widgets/select/app_select_option_delegate.h"
#include "core/widgets/select/app_select_option_row.h"
#include "core/widgets/select/app_select_search_menu.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace oravela {

namespace {

// Gives the drop-down's closed face the option's dot or avatar as its icon. The options themselves, not a
// proxy over them: a proxy's wiring costs more than the rest of a field.
class DecoratedOptions : public AppSelectOptionModel
{
public:
    using AppSelectOptionModel::AppSelectOptionModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DecorationRole)
            return AppSelectOptionModel::data(index, role);
        const bool avatar = index.data(AppSelectOptionModel::ShowAvatarRole).toBool();
        const QVariant color = index.data(AppSelectOptionModel::ColorRole);
        if (!avatar && !color.isValid())
            return {};
        const int size = avatar ? 20 : 12;
        QPixmap pixmap(QSize(size, size) * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (avatar) {
            paintAvatar(painter, QRectF(0, 0, size, size), index.data().toString(),
                index.data(AppSelectOptionModel::AvatarUrlRole).toString());
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color.value<QColor>());
            painter.drawEllipse(QRectF(0, 0, size, size));
        }
        return pixmap;
    }
};

// Both faces' arrow.
constexpr int arrowSize = 22;

QPixmap dropDownArrowPixmap() { return appIconPixmap(AppIconKind::dropDown, appColors().inkMuted, arrowSize); }

// The drop-down's list window costs more than the rest of a field and most fields are never opened: it waits
// for the first opening. The combo box makes it when its delegate or size policy is set and at every style
// change (each reparenting of an ancestor sends one), so before it exists the face is sized here, as the
// policy that gives room for eight characters and an icon would size it, and a style change only refreshes that.
class OptionsDropDown : public QComboBox
{
public:
    static constexpr int contentsLength = 8;

    explicit OptionsDropDown(QWidget* parent)
        : QComboBox(parent)
    {
        connect(this, &QComboBox::currentTextChanged, this, &OptionsDropDown::tellWholeText);
    }

    void showPopup() override
    {
        if (!m_delegateSet) {
            m_delegateSet = true;
            setItemDelegate(new AppSelectOptionDelegate(this));
        }
        QComboBox::showPopup();
    }

    QSize sizeHint() const override
    {
        if (!m_sizeHint)
            m_sizeHint = contentsSizeHint();
        return *m_sizeHint;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The chosen option's code stands at the face's end, before the arrow, as in the option's row.
    void setCode(const QString& code)
    {
        if (m_badge && m_badge->code() == code)
            return;
        delete m_badge;
        m_badge = nullptr;
        if (!code.isEmpty()) {
            m_badge = new AppEntityCodeBadge(code, true, this);
            m_badge->setObjectName(QStringLiteral("appSelectFaceCode"));
            m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_badge->show();
        }
        placeBadge();
        tellWholeText();
        update();
    }

protected:
    // The theme's sheet gives the drop-down its place but no arrow: without one the closed face reads as a
    // text box. It takes the searchable face's arrow.
    // A text longer than the face ends in "…" before the arrow instead of being cut under it.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
            option.currentText = placeholderText();
        }
        option.currentText = faceText(option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        painter.drawPixmap(arrowRect().topLeft(), dropDownArrowPixmap());
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QComboBox::resizeEvent(event);
        placeBadge();
        tellWholeText();
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_sizeHint.reset();
        // Qt's own handling of these makes the list window; until the first opening there is none to
        // restyle, and the window made then takes the face's font.
        const bool restyle = event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
        if (restyle && !hasListWindow()) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

private:
    // The searchable face's box keeps this much room right of its arrow.
    static constexpr int arrowRightMargin = 6;

    // Where the searchable face has its arrow.
    QRect arrowRect() const
    {
        return { width() - arrowRightMargin - arrowSize, (height() - arrowSize) / 2, arrowSize, arrowSize };
    }

    // What the text may use at the right: up to the code, or up to the arrow.
    int textEnd() const { return m_badge ? m_badge->x() - 6 : arrowRect().left() - 4; }

    void placeBadge()
    {
        if (!m_badge)
            return;
        const QSize wanted = m_badge->sizeHint();
        const int width = std::min(wanted.width(), std::max(m_badge->minimumSizeHint().width(), this->width() / 2));
        m_badge->setGeometry(arrowRect().left() - 4 - width, (height() - wanted.height()) / 2, width, wanted.height());
    }

    // The option's text as the face has room for it, left of the code or the arrow.
    QString faceText(const QStyleOptionComboBox& option) const
    {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
        const int room = std::min(field.right(), textEnd()) - field.left() - iconRoom;
        return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
    }

    // A face that cuts its text shows the whole of it as its tooltip.
    void tellWholeText()
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const bool cut = !option.currentText.isEmpty() && faceText(option) != option.currentText;
        setToolTip(cut ? option.currentText : QString());
    }

    bool hasListWindow() const
    {
        const QObjectList& children = this->children();
        return std::any_of(children.cbegin(), children.cend(), [](const QObject* child) {
            return child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow();
        });
    }

    QSize contentsSizeHint() const
    {
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        const QSize contents(contentsLength * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
            std::max({ qCeil(QFontMetricsF(metrics).height()), 14, icon.height() }) + 2);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }

    bool m_delegateSet = false;
    mutable std::optional<QSize> m_sizeHint;
    AppEntityCodeBadge* m_badge = nullptr;
};

// The drop-down takes the options once it has some to show as the field's face: taking a model costs the combo
// box more than the rest of a field, a field starts without options, and a searchable one never shows its
// drop-down (whose size does not depend on the options).
void holdOptions(QComboBox* dropDown, QAbstractItemModel* options)
{
    if (dropDown->model() != options && options->rowCount() > 0)
        dropDown->setModel(options);
}

QLabel* dropDownArrow(QWidget* parent)
{
    auto* arrow = new QLabel(parent);
    arrow->setPixmap(dropDownArrowPixmap());
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return arrow;
}

} // namespace

AppSelectField::AppSelectField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_frame(new AppFieldFrame(label, new QWidget, this))
    , m_stack(m_frame->input())
    , m_combo(new OptionsDropDown(m_stack))
    , m_box(new AppFieldBox(m_stack))
    , m_comboModel(new DecoratedOptions(this))
{
    // The stack is in its frame before it is filled: the drop-down, shown into a stack of no window yet, would
    // be styled again when the stack moved.
    setObjectName(QStringLiteral("appSelectField"));
    auto* stack = new QStackedLayout(m_stack);
    stack->addWidget(m_combo);
    stack->addWidget(m_box);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    setFocusProxy(m_frame);

    m_combo->setMaxVisibleItems(8);
    m_combo->setMinimumContentsLength(OptionsDropDown::contentsLength);
    connect(m_combo, &QComboBox::activated, this, [this](int row) {
        if (row >= 0 && row < m_comboModel->rowCount())
            choose(m_comboModel->optionAt(row).value);
    });

    m_box->setTrailing(dropDownArrow(m_box));
    connect(m_box, &AppFieldBox::clicked, this, &AppSelectField::open);
    rebuild();
}

void AppSelectField::showOptions()
{
    // Sorted once per list: a long list of people folds every label to sort it.
    m_shown = m_sortByLabel ? sortAppSelectOptionsByLabel(m_options) : m_options;
    m_comboModel->setOptions(m_shown);
    rebuild();
}

bool AppSelectField::isSearchable() const
{
    // The plain drop-down has no room for a leading icon: a field with one always shows the box.
    return m_options.size() >= m_searchableFrom || m_manage.has_value() || !m_leading.isNull();
}

void AppSelectField::setOptions(QList<AppSelectOption> options)
{
    // A refresh often gives the same list: made again, it would close or reset the list the user has open.
    if (sameOptions(options, m_options))
        return;
    m_options = std::move(options);
    showOptions();
}

void AppSelectField::setValue(const QVariant& value)
{
    m_value = value;
    showValue();
}

void AppSelectField::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    m_combo->setPlaceholderText(placeholder);
    m_box->setPlaceholder(placeholder);
}

void AppSelectField::setHelperText(const QString& text, int maxLines) { m_frame->setHelperText(text, maxLines); }

void AppSelectField::setLeadingIcon(QWidget* icon)
{
    m_leading = icon;
    m_box->setLeading(icon);
    rebuild();
}

void AppSelectField::setManage(std::optional<AppSelectManage> manage)
{
    m_manage = std::move(manage);
    rebuild();
}

void AppSelectField::setSortByLabel(bool sort)
{
    if (sort == m_sortByLabel)
        return;
    m_sortByLabel = sort;
    showOptions();
}

void AppSelectField::setSearchableFrom(int count)
{
    if (count == m_searchableFrom)
        return;
    m_searchableFrom = count;
    rebuild();
}

void AppSelectField::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    rebuild();
}

void AppSelectField::setValidator(Validator validator)
{
    m_validator = std::move(validator);
    m_frame->setValidator(
        m_validator ? AppFieldFrame::Validator([this] { return m_validator(m_value); }) : AppFieldFrame::Validator());
}

bool AppSelectField::validate() { return m_frame->validate(); }

void AppSelectField::rebuild()
{
    const bool searchable = isSearchable();
    if (!searchable)
        holdOptions(m_combo, m_comboModel);
    static_cast<QStackedLayout*>(m_stack->layout())
        ->setCurrentWidget(searchable ? static_cast<QWidget*>(m_box) : m_combo);
    const bool interactive = isEnabled() && !m_readOnly;
    m_combo->setEnabled(interactive);
    m_box->setEnabled(interactive);
    showValue();
}

void AppSelectField::showValue()
{
    const QList<AppSelectOption>& options = m_shown;
    const int index = indexOfOptionValue(options, m_value);
    m_comboModel->setSelectedValue(m_value);
    m_combo->setCurrentIndex(index);
    const AppSelectOption* shown = index < 0 ? nullptr : &options.at(index);
    static_cast<OptionsDropDown*>(m_combo)->setCode(
        shown && shown->subtitle != shown->label ? shown->subtitle : QString());
    if (index < 0) {
        m_box->setContentWidget(nullptr);
        m_box->setValueText({});
        return;
    }
    m_box->setValueText(options.at(index).label);
    m_box->setContentWidget(new AppSelectOptionRow(options.at(index), { .dense = true, .inheritStyle = true }));
}

void AppSelectField::open()
{
    if (!isEnabled() || m_readOnly)
        return;
    if (!isSearchable()) {
        m_combo->showPopup();
        return;
    }
    SelectMenuSettings settings;
    settings.selected = m_value;
    settings.showSearch = m_options.size() >= m_searchableFrom;
    settings.acceptTyped = m_acceptsTyped && settings.showSearch;
    whileAlive(this, showAppSelectSearchMenu(m_box, m_shown, m_manage, settings),
        [this](std::optional<AppSelectMenuResult> result) {
            if (!result)
                return;
            if (result->manage) {
                if (m_manage && m_manage->onTap)
                    m_manage->onTap();
                return;
            }
            choose(result->value);
        });
}

void AppSelectField::choose(QVariant value)
{
    m_value = value;
    showValue();
    if (m_frame->hasValidator() && !m_frame->errorText().isEmpty())
        m_frame->validate();
    Q_EMIT valueChanged(value);
}

void AppSelectField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        rebuild();
}

} // namespace oravela

#include "moc_app_select_field.cpp"

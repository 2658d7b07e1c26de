/*
 * Offers a grid of fixed colours and a typed hexadecimal one, and closes with a QColor from
 * either. A swatch answers at once, while typed text must parse before "Aplicar" or Enter takes
 * it. The function at the end awaits the dialog and turns its answer into a ColorPick, keeping a
 * cancelled dialog apart from a request for no colour.
 */
#include "core/widgets/color/color_picker_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/utils/character_filter.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_sample.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/input_formatter_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kSwatch = 28;

// Accepts ASCII only; a Unicode digit test would also let in digits of other scripts.
bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Takes the alpha from the top byte, so 0xFF434343 is an opaque #434343.
QColor rgb(QRgb value) { return QColor::fromRgba(value); }

} // namespace

// Four rows of eight, built on first use and kept, so the returned reference stays valid. The
// first entry is the invalid colour.
const QList<QList<QColor>>& ColorPickerDialog::palette()
{
    static const QList<QList<QColor>> rows {
        { QColor(), rgb(0xFF000000), rgb(0xFF434343), rgb(0xFF666666), rgb(0xFF999999), rgb(0xFFB7B7B7),
            rgb(0xFFD9D9D9), rgb(0xFFFFFFFF) },
        { rgb(0xFFE57373), rgb(0xFFFFB74D), rgb(0xFFFFD54F), rgb(0xFF81C784), rgb(0xFF4DB6AC), rgb(0xFF64B5F6),
            rgb(0xFF7986CB), rgb(0xFFBA68C8) },
        { rgb(0xFFE53935), rgb(0xFFF57C00), rgb(0xFFFBC02D), rgb(0xFF43A047), rgb(0xFF00897B), rgb(0xFF1E88E5),
            rgb(0xFF3949AB), rgb(0xFF8E24AA) },
        { rgb(0xFF8E1A16), rgb(0xFF9A4A00), rgb(0xFF9A7B00), rgb(0xFF1B5E20), rgb(0xFF00544B), rgb(0xFF0D47A1),
            rgb(0xFF1A237E), rgb(0xFF4A148C) },
    };
    return rows;
}

ColorPickerDialog::ColorPickerDialog(QWidget* context, const std::optional<QColor>& current, const QString& title)
    : AppDialog(dialogParentFor(context))
    , m_hex(new QLineEdit)
    , m_preview(new ColorSample(36, 8, this))
    , m_apply(makeFilledButton(QStringLiteral("Aplicar")))
{
    setObjectName(QStringLiteral("colorPickerDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 340)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(dialogTitleWithIcon(AppIconKind::palette, title));

    auto* content = new QWidget;
    content->setMaximumWidth(300);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    for (int row = 0; row < palette().size(); ++row) {
        for (int col = 0; col < palette().at(row).size(); ++col) {
            const QColor color = palette().at(row).at(col);
            auto* swatch = new ColorSwatchButton(color, ColorSwatchButton::Shape::circle, kSwatch, content);
            // The isValid check matters: an invalid QColor reads as opaque black through rgba(),
            // so a black current colour would mark "no colour" as well. Without a current colour
            // nothing is marked.
            swatch->setChosen(color.isValid() && current && current->rgba() == color.rgba());
            // One click closes the dialog without "Aplicar". The "no colour" swatch sends its
            // invalid QColor as the answer.
            connect(
                swatch, &ColorSwatchButton::clicked, this, [this, color] { closeWith(QVariant::fromValue(color)); });
            grid->addWidget(swatch, row, col, Qt::AlignCenter);
            // Appended row by row, so with eight swatches a row the index is row × 8 + column: row
            // 1, column 2 is index 10.
            m_swatches.append(swatch);
        }
    }
    // The swatches spread evenly over the row rather than huddling in its middle.
    for (int col = 0; col < grid->columnCount(); ++col)
        grid->setColumnStretch(col, 1);
    column->addWidget(content);

    m_hex->setObjectName(QStringLiteral("colorHexEdit"));
    m_hex->setPlaceholderText(QStringLiteral("A1B2C3"));
    installInputFormatter(m_hex, std::make_unique<CharacterFilter>(CharacterFilter::Options { isHexDigit, 6, true }));
    // colorToHex puts a "#" first; it is cut off because a label in front of the field already
    // shows it.
    if (current)
        m_hex->setText(colorToHex(*current).mid(1));
    auto* hexRow = new QHBoxLayout;
    hexRow->setSpacing(8);
    auto* hash = new QLabel(QStringLiteral("#"));
    hash->setProperty("textRole", QStringLiteral("muted"));
    auto* label = new QLabel(QStringLiteral("Outra cor"));
    label->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(label);
    hexRow->addWidget(hash);
    hexRow->addWidget(m_hex, 1);
    hexRow->addWidget(m_preview);
    column->addLayout(hexRow);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &ColorPickerDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &ColorPickerDialog::applyTyped);
    connect(m_hex, &QLineEdit::returnPressed, this, &ColorPickerDialog::applyTyped);
    const auto refresh = [this] {
        // Text that does not parse leaves the preview with only its border and turns "Aplicar"
        // off.
        static_cast<ColorSample*>(m_preview)->setColor(typedColor());
        m_apply->setEnabled(typedColor().has_value());
    };
    connect(m_hex, &QLineEdit::textChanged, this, refresh);
    // The initial text was set before the connection above, so the preview and the button need
    // this first call.
    refresh();
    column->addWidget(new DialogActions({ cancel, m_apply }));
}

// Parsed afresh on each call, so the preview, the button and the answer follow the same rule.
std::optional<QColor> ColorPickerDialog::typedColor() const { return tryParseHexColor(m_hex->text()); }

void ColorPickerDialog::applyTyped()
{
    // Enter in the field comes here even while "Aplicar" is disabled, so the text is checked
    // again; if it does not parse, the dialog stays open.
    if (const auto color = typedColor())
        closeWith(QVariant::fromValue(*color));
}

// The colour and title are taken by value, so the coroutine owns them whatever happens to the
// caller's variables.
QCoro::Task<std::optional<ColorPick>> showColorPickerDialog(
    QWidget* context, std::optional<QColor> current, QString title)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new ColorPickerDialog(context, current, title), ColorPickerDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    const QColor color = answer->value<QColor>();
    // Three outcomes reach the caller: nullopt for a cancelled dialog, a ColorPick without a
    // colour for "no colour", and a ColorPick holding the chosen one.
    co_return ColorPick { color.isValid() ? std::optional(color) : std::nullopt };
}

} // namespace oravela

#include "moc_color_picker_dialog.cpp"

/*
 * Paints a brand mark above an endlessly turning arc, both centred on a plain background. The
 * splash only lays out its children; the arc drives itself, as its animation starts in the
 * constructor and each new value schedules a repaint that reads the current angle back. Nothing
 * here ends the wait: the arc turns until the widget is destroyed.
 */
#include "core/widgets/foundation/app_bootstrap_splash.h"

#include "core/desktop/brand_mark.h"
#include "core/theme/app_colors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int logoSize = 192;
constexpr int gap = 24;
constexpr int spinnerSize = 32;
constexpr double spinnerStroke = 3.0;

// A turning arc, like the platform's circular progress indicator.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
        , m_turn(new QVariantAnimation(this))
    {
        setFixedSize(spinnerSize, spinnerSize);
        m_turn->setStartValue(0.0);
        // 0 and 360 degrees draw the same picture, so the endless loop (-1) restarts without a
        // jump.
        m_turn->setEndValue(360.0);
        m_turn->setDuration(1100);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_turn->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors().sage800, spinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // Half the pen's width falls outside the arc's box, so the box is inset: 32 less 3 on each
        // side leaves 26, and the stroke stays inside the widget.
        const QRectF box = QRectF(rect()).adjusted(spinnerStroke, spinnerStroke, -spinnerStroke, -spinnerStroke);
        const double turn = m_turn->currentValue().toDouble();
        // drawArc counts sixteenths of a degree, counter-clockwise from three o'clock, so the
        // minus turns it clockwise: a turn of 90 starts at -1440, with a span of 4320.
        painter.drawArc(box, int(-turn * 16), 270 * 16);
    }

private:
    QVariantAnimation* m_turn;
};

} // namespace

AppBootstrapSplash::AppBootstrapSplash(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appBootstrapSplash"));
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, appColors().background);
    setPalette(background);

    auto* logo = new QLabel(this);
    // Drawn for this screen's pixel density: a finer mark would only be scaled down on every paint.
    logo->setPixmap(brandMarkPixmap(logoSize, devicePixelRatioF()));
    logo->setFixedSize(logoSize, logoSize);
    logo->setAccessibleName(QStringLiteral("Oravela"));

    auto* layout = new QVBoxLayout(this);
    // Equal stretches above and below keep the mark and the arc centred at any height.
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(gap);
    layout->addWidget(new Spinner(this), 0, Qt::AlignHCenter);
    layout->addStretch();
}

AppBootstrapSplash::~AppBootstrapSplash() = default;

} // namespace oravela

#include "moc_app_bootstrap_splash.cpp"

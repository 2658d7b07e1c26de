#pragma once

#include <QJsonObject>
#include <QWidget>

class QPainter;

namespace oravela {

// One sample page of the treatment plan's report drawn for a layout's options: the header and footer
// bands, the plan's lines and every part the options switch on, with made-up figures. Only true counts
// as on. As tall as its content at the width it is given.
class TreatmentReportPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TreatmentReportPreview(QWidget* parent = nullptr);

    void setOptions(QJsonObject options);
    const QJsonObject& options() const { return m_options; }
    // The texts the page shows, top to bottom (what the options switched on).
    QStringList shownTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    // Lays the page out at `width`, drawing when `painter` is given, noting texts when `texts` is; answers
    // the page's height.
    int layOut(QPainter* painter, int width, QStringList* texts) const;

    QJsonObject m_options;
};

} // namespace oravela

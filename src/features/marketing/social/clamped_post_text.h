#pragma once

#include <QLabel>
#include <QTextLayout>

#include <array>
#include <memory>

namespace oravela {

// A post's text cut to four lines at the width it gets, ending in an ellipsis when it is longer. It is laid
// out once per width (the last few kept) and painted from the lines last laid out: a plain wrapped label lays
// it out anew for every height, hint and paint, and a page of cards asks for dozens of them.
class ClampedPostText : public QLabel
{
public:
    static constexpr int shownLines = 4;

    ClampedPostText(QString text, QWidget* parent);

    const QString& fullText() const { return m_full; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The full text broken at one width: its first four lines' height and where the fourth starts.
    struct Fit
    {
        int width = -1;
        int height = 0;
        qsizetype fourthStart = -1;
        bool longer = false;
    };

    Fit fitAt(int width) const;
    QString shownAt(const Fit& fit) const;
    QTextLayout& shapedLayout(std::unique_ptr<QTextLayout>& held, const QString& text) const;

    QString m_full;
    mutable std::unique_ptr<QTextLayout> m_fullLayout;
    mutable std::unique_ptr<QTextLayout> m_shownLayout;
    // The widths the two layouts' lines were last placed at.
    mutable int m_fullLaidWidth = -1;
    mutable int m_shownLaidWidth = -1;
    mutable std::array<Fit, 4> m_fits;
    mutable std::size_t m_nextFit = 0;
};

} // namespace oravela

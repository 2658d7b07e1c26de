#pragma once

#include <QWidget>

namespace oravela {

// The skeleton shown while a page loads: pulsing placeholder rows (the default, 6 rows), a wrapping grid
// of placeholder cards, or a centred spinner.
class LoadingState : public QWidget
{
    Q_OBJECT

public:
    enum class Variant { list, cards, spinner };

    // The default placeholder: a list of 6 rows, not shrink-wrapped.
    explicit LoadingState(QWidget* parent = nullptr);
    static LoadingState* list(int rows, bool shrinkWrap = false, QWidget* parent = nullptr);
    static LoadingState* cards(int cards, QWidget* parent = nullptr);
    static LoadingState* spinner(QWidget* parent = nullptr);

    Variant variant() const { return m_variant; }
    int count() const { return m_count; }
    bool isShrinkWrap() const { return m_shrinkWrap; }

    // Width of each skeleton card for an area `availableWidth` wide.
    static int cardWidthFor(int availableWidth);

private:
    LoadingState(Variant variant, int count, bool shrinkWrap, QWidget* parent);
    void buildList();
    void buildCards();
    void buildSpinner();

    Variant m_variant;
    int m_count;
    bool m_shrinkWrap;
};

} // namespace oravela

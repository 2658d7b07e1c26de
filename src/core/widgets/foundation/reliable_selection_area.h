#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace oravela {

class SelectionRegistry;

// Lets the user drag over its labels to select their text, and Ctrl+C copy it even when the keyboard
// focus sits in another area: the copy takes this area's selection, else the latest selection of any area, else the
// selection still held by the newest area. When the area knows the text its content was drawn from, a copied selection
// gets that text's own line breaks back. With nothing selected anywhere, Ctrl+C does what it always does.
class ReliableSelectionArea : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the content.
    explicit ReliableSelectionArea(
        QWidget* content, std::optional<QString> sourceText = std::nullopt, QWidget* parent = nullptr);
    ~ReliableSelectionArea() override;

    // Labels added to the content later become selectable too.
    void makeTextSelectable();
    // This area's selection now (line breaks restored), empty when none.
    QString selectedText() const;
    // Copies what Ctrl+C would; false when nothing was selected anywhere.
    bool copySelection();

    // `selected` with the line breaks of `source` restored: the stretch of the source from the first to
    // the last non-blank selected character, found by comparing both without blanks. Unchanged when it
    // already has a line break, when either is empty or blank, or when the source does not hold it.
    static QString withLineBreaksFrom(const QString& selected, const std::optional<QString>& source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString resolveCopyText() const;
    // A press starts a new selection: the area's other labels drop theirs, and so does the registry.
    void startSelection(QLabel* pressed);
    void showContextMenu(QLabel* label, const QPoint& globalPos);

    std::optional<QString> m_source;
    QPointer<SelectionRegistry> m_registry;
};

} // namespace oravela

#pragma once

#include "common/widgets/PaintedText.h"
#include "controls/colour-picker/PaletteLayout.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora::tintaro {

class frmTip;

// The drop-down palette: a pop-up window that owns the pointer while it is
// open and reports its result when it hides.
class TINTARO_EXPORT frmColorPalette : public QWidget
{
    Q_OBJECT
public:
    explicit frmColorPalette(const PaletteOptions& options, QWidget* owner = nullptr);
    ~frmColorPalette() override;

    // Meaningful once the window has hidden itself.
    OleColor SelectedColor() const { return m_selectedColor; }
    bool IsCanceled() const { return m_isCanceled; }

    // Timer 1 waits before a tip shows, timer 2 ends its display.
    void TipTimer(int timerId);

    const PaletteLayout& layout() const { return m_layout; }
    int hotCell() const { return m_hotCell; }
    int pressedCell() const { return m_pressedCell; }
    bool systemMode() const { return m_systemMode; }
    bool tipTimerActive(int timerId) const;
    frmTip* tipWindow() const { return m_tip; }

    // The captions of the default and button cells where DrawCell puts them.
    Q_INVOKABLE QVariantList paintedTexts() const;

signals:
    // The window has closed; the result is fixed.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildPalette();
    void DrawCell(int cell, int state);
    // What the default cell or a button cell writes, and where; no text for
    // the colour cells.
    widgets::PaintedText cellCaption(int cell, int state) const;
    void DrawCellEdge(int cell, int state);
    bool CursorInCell(int cell, QPoint pos) const;
    void PickCell(int cell);
    qint64 ChooseMoreColor();
    void ShowTip(bool show);
    void closePalette();
    void notifyClosed();

    PaletteOptions m_options;
    PaletteLayout m_layout;
    QImage m_surface;
    frmTip* m_tip = nullptr;
    QTimer m_tipTimer1;
    QTimer m_tipTimer2;
    int m_hotCell = kNoCell;
    int m_pressedCell = kNoCell;
    bool m_systemMode = false;
    OleColor m_selectedColor = 0;
    bool m_isCanceled = true;
    bool m_inColorDialog = false;
    bool m_closedSent = false;
};

} // namespace velmora::tintaro

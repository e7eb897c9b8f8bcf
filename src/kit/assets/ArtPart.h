#pragma once

#include "kit/assets/ArtTextStyle.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace assets {

enum class ArtPartKind { Group, Graphic, StateButton, Clip, TextField };

// One node of a symbol as the art file describes it, before any display object exists.
struct ArtPart {
    ArtPartKind kind = ArtPartKind::Group;
    // The element's id in the art: the name code asks for. Empty for unnamed drawing.
    QString name;
    // Graphics: the element's id in the renderer's document; empty draws the whole symbol.
    QString elementId;

    // Groups, clips and state buttons: their own placement in the parent's frame.
    QPointF position;
    double scaleX = 1;
    double scaleY = 1;
    // Graphics: the drawn area in the parent's frame. Text fields: the text box.
    QRectF bounds;
    // Graphics and state buttons: edges that keep their size when the part is stretched
    // (left, top, right, bottom); all zero stretches the whole drawing.
    QMarginsF slice;

    ArtTextStyle textStyle;
    QString text;

    // Groups: their children, bottom first. State buttons: the parts named up, over, down, hit.
    std::vector<ArtPart> children;
    // Clips: the objects of each frame, frame 1 first.
    std::vector<std::vector<ArtPart>> frames;

    // The first direct child, state or frame object with that name, or nullptr.
    const ArtPart* child(const QString& childName) const;
    // The first part with that name in this subtree (this one included), or nullptr.
    const ArtPart* find(const QString& partName) const;
};

} // namespace assets

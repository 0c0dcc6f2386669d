// Ground-contact markers (see ground_point.h).
#include "world/ground_point.h"

#include "world/race.h"
#include "world/z_layers.h"

TGroundPoint::TGroundPoint(TOmegaSprite* engine, double centreX, double centreY, double offsetAngle)
    : TSprite(engine), OffsetAngle(offsetAngle) {
    SetImage(Race ? Race->Image("groundpoint") : nullptr);
    SetName("groundpoint");
    SetPatternIndex(0);
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::GroundPoint);
    Visible = false;
    // Width and Height come from the image set above, so the image must be set before the point is
    // centred on (centreX, centreY).
    SetX(float(centreX - Width / 2.0));
    SetY(float(centreY - Height / 2.0));
}

// A game object with the pictures and windows that effect records read, and a field-by-field
// comparison of two records that names the field that differs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/CommonUnit.h"
#include "shell/Main.h"
#include "support/GameObjectFixture.h"
#include "windows/GameWindowsUnit.h"

class EffectGameFixture : public GameObjectFixture {
  protected:
    void SetUp() override {
        GameObjectFixture::SetUp();
        game.CurTime = 1000;
        RandomSeed(20261219);
        // Sizes the set-ups centre by: the red rhomb, the lightning flash (odd sizes, so halving
        // shows its rounding), the big explosion's 13-frame strip and the fireball picture.
        form_->ImageList[ImageListPic::ROMB_RED].Picture.SetSize(36, 36);
        form_->Flare[FlarePic::Lighting].Picture.SetSize(61, 101);
        form_->Flare[FlarePic::MTTBOMBRHOMB_EXPLOSION].Picture.SetSize(108 * 13, 108);
        form_->Flare[FlarePic::MTTBOMBRHOMB_EXPLOSION].PatternWidth = 108;
        form_->Flare[FlarePic::MTTBOMBRHOMB_EXPLOSION].PatternHeight = 108;
        form_->ImageList[ImageListPic::PROTECTOR_RHOMB_RED_smalldisk].Picture.SetSize(40, 24);
    }
};

inline void ExpectSameRecord(const TEffectRecord& a, const TEffectRecord& b) {
#define VELTRIX_SAME(f) EXPECT_EQ(a.f, b.f) << "field " #f
    VELTRIX_SAME(Finished);
    VELTRIX_SAME(ID);
    VELTRIX_SAME(EffType);
    VELTRIX_SAME(ImageIndex);
    VELTRIX_SAME(StepCount);
    VELTRIX_SAME(FStartPoint.X);
    VELTRIX_SAME(FStartPoint.Y);
    VELTRIX_SAME(Pos.X);
    VELTRIX_SAME(Pos.Y);
    VELTRIX_SAME(Target.X);
    VELTRIX_SAME(Target.Y);
    VELTRIX_SAME(StateFlag);
    VELTRIX_SAME(StateFlag2);
    VELTRIX_SAME(TargetXF);
    VELTRIX_SAME(TargetYF);
    VELTRIX_SAME(Name);
    VELTRIX_SAME(Text);
    VELTRIX_SAME(Frame);
    VELTRIX_SAME(PuffFrame);
    VELTRIX_SAME(LastStep);
    VELTRIX_SAME(Alpha);
    VELTRIX_SAME(Angle1);
    VELTRIX_SAME(Angle2);
    VELTRIX_SAME(AngleA);
    VELTRIX_SAME(AngleB);
    VELTRIX_SAME(OffsetX);
    VELTRIX_SAME(OffsetY);
    VELTRIX_SAME(Dist);
    VELTRIX_SAME(PathLeft);
    VELTRIX_SAME(DirX);
    VELTRIX_SAME(DirY);
    VELTRIX_SAME(SignX);
    VELTRIX_SAME(SignY);
    VELTRIX_SAME(StartTime);
    VELTRIX_SAME(BeginTime);
    VELTRIX_SAME(Started);
    VELTRIX_SAME(ExplosionImage);
    VELTRIX_SAME(Var1);
    VELTRIX_SAME(Step);
    VELTRIX_SAME(Var2);
    VELTRIX_SAME(Mode);
    VELTRIX_SAME(Var3);
    VELTRIX_SAME(Int1);
    VELTRIX_SAME(Int2);
    VELTRIX_SAME(Int3);
    VELTRIX_SAME(Int7);
    VELTRIX_SAME(Int8);
    VELTRIX_SAME(Colour);
    VELTRIX_SAME(RhombType);
    VELTRIX_SAME(CellTag);
    VELTRIX_SAME(NextTime);
    VELTRIX_SAME(NextTime3);
#undef VELTRIX_SAME
}

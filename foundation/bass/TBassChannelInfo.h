#pragma once
// Declared for channel information; nothing fills it (TBassChannel::GetInfo answers Null).

class TBassChannelInfo {};

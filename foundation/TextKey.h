/// Names of the text keys the game uses; each constant is its own name ("title"). Other keys
/// are written as literals where they are used, and lower-case enumeration names serve as keys.
#pragma once
#include <array>
#include <string_view>

namespace vosk {

// One key list, laid out by hand.
// clang-format off
#define VOSK_TEXT_KEYS(X) \
    X(title) X(heroes) X(lab) X(shop) \
    X(start) X(not_enough_coin) X(max_level) X(no_battle_character) \
    X(no_saved_data) X(connection_failed) X(success_save_data) X(success_load_data) \
    X(fail_save_data) X(success_rewarded_advertise) X(no_stage) X(quit) \
    X(character_max_level) X(no_network) X(popup_town_house_survivor) X(popup_town_house_object) \
    X(upgrade) X(name) X(level) X(age) \
    X(weapon) X(town_level) X(not_enough_town_level) X(success_buy_character) \
    X(success_upgrade_character) X(buy) X(town_total_survivors) X(success_upgrade_building) \
    X(no_battle_object) X(no_deploy_object) X(buy_extend_battle_deck) X(success_buy_extend_battle_deck) \
    X(select_unit_to_be_replaced) X(no_more_farmer) X(not_empty_space) X(no_empty_space) \
    X(town) X(next_battle) X(retry) X(clear_bonus) \
    X(unlock_object) X(not_enough_hq_level) X(use_coin_for_heal) X(quest_complete_alert) \
    X(quest_building_text) X(quest_produce_text) X(quest_battle_text) X(quest_kill_enemy) \
    X(quest_collect_character) X(quest_explore_unlock) X(quest_explore_clear) X(quest_buy_shop_item) \
    X(quest_produce_mechanic) X(quest_craft_item) X(quest_battle_complete) X(quest_daily_all_clear) \
    X(quest_character_levelup) X(quest_mechanic_deploy) X(quest_mechanic_sell) X(do_quest) \
    X(do_reward) X(sell_mechanic) X(sell_character_item) X(not_enough_warehouse) \
    X(not_enough_storage) X(current_battle_state) X(current_explore_state) X(not_enough_resource) \
    X(shop_refresh) X(shop_refresh_description) X(levelup_stat_result) X(day) \
    X(month) X(reward_daily_check_message) X(reward_message) X(complete_heal) \
    X(question_heal_food) X(question_heal) X(character_state_build) X(character_state_produce) \
    X(character_state_wait) X(character_state_heal) X(food) X(wood) \
    X(iron) X(mechanic) X(question_buy_deploy_line) X(arrow_right) \
    X(need_update) X(select_character) X(select_mechanic_item) X(question_reset_character) \
    X(deploy_line_unlock_condition) X(area) X(select_character_for_produce) X(hour) \
    X(minute) X(seconds) X(not_enough_bed) X(google_login) \
    X(google_logout) X(google_login_description) X(google_logout_description) X(hq_upgrade_condition) \
    X(noti_complete_heal) X(noti_complete_upgrade) X(noti_complete_produce) X(noti_complete_scavenger) \
    X(no_advertise) X(fail_advertise) X(view_advertise) X(not_enough_battle_survivor) \
    X(warehouse_sell_item_description) X(need_get_star) X(need_clear_wave) X(need_update_playstore) \
    X(heal_time) X(heal_pack_num) X(recovery) X(recovery_desc) \
    X(no_need_recovery) X(working) X(resource_booster) X(boosting_rate) \
    X(shop_advertise_desc) X(ad_reward_coin) X(product_remain_time) X(ask_buy_shop_item) \
    X(ask_shop_list_refresh) X(ask_shop_resource_list_refresh) X(ask_skip_tutorial) X(free) \
    X(ask_shop_list_refresh_free) X(building_booster) X(ask_stage_select) X(stage_day) \
    X(now_complete) X(stop_producing) X(not_enough_worker) X(no_require) \
    X(need_building_level) X(not_enough_auto_ticket) X(not_enough_explore_star) X(auto_ticket) \
    X(has_amount) X(already_research) X(require_factory_level) X(possible_levelup) \
    X(research) X(possible_research) X(level_up) X(require_factory_level_to_levelup) \
    X(scavenger_reward) X(scavenger_unlock) X(no_select_scavenger) X(ask_complete_scavenger) \
    X(scavenger_character_level) X(warning_data_load) X(do_complete) X(scavenger_return) \
    X(warning_scavenger_return) X(arena_fight_count) X(arena_reward_remain_time) X(arena_reward_complete_remain_time) \
    X(arena_fight_cool_time) X(arena_already_fight) X(arena_recharge) X(arena_remove_cool) \
    X(arena_enter_low_level) X(arena_result_point_reward) X(arena_result_rank) X(arena_character_min_count) \
    X(arena_character_max_count)
// clang-format on

struct TextKey {
// Turns one list entry into a constant: X(title) becomes a const char* named title that holds
// "title". The # operator quotes the entry as spelled, so the identifier and its text cannot drift
// apart. TextManager::Get looks that text up among the table's "key" cells, so renaming an entry
// also changes the lookup, and the table row must be renamed with it or the bare key is shown.
// Literals such as "day", "hour" and "minute" in TimeText do not follow such a rename. The
// constants are plain pointers, so == between two const char* compares addresses; wrap one side in
// std::string_view to compare texts.
#define VOSK_TEXT_KEY_CONSTANT(name) static constexpr const char* name = #name;
    // Expands the list here and once more below for the array, so one added X(...) yields both the
    // constant and its element, in the same order. An entry must be a valid identifier, not a
    // keyword, and may appear just once: a repeated one would declare the same member twice and
    // fail to compile, as would an entry called all. In the list, each line except the last needs
    // its closing backslash. The array's length is deduced from its initialisers, so no count
    // needs updating. The helper macro is undefined right after use, while VOSK_TEXT_KEYS stays
    // defined for including files.
    VOSK_TEXT_KEYS(VOSK_TEXT_KEY_CONSTANT)
#undef VOSK_TEXT_KEY_CONSTANT

    /// Every constant above, in order.
    static constexpr std::array all = {
#define VOSK_TEXT_KEY_ENTRY(name) std::string_view(#name),
        VOSK_TEXT_KEYS(VOSK_TEXT_KEY_ENTRY)
#undef VOSK_TEXT_KEY_ENTRY
    };
};

}  // namespace vosk

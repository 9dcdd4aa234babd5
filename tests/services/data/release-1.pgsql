--
-- PostgreSQL database dump
--


-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: crash_reports; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.crash_reports (
    player text NOT NULL,
    day text NOT NULL,
    received_ms bigint NOT NULL,
    fatal integer NOT NULL,
    message text NOT NULL,
    stack text NOT NULL,
    custom_keys text NOT NULL
);


--
-- Name: events; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.events (
    player text NOT NULL,
    name text NOT NULL,
    day text NOT NULL,
    value bigint NOT NULL,
    event_ms bigint NOT NULL,
    received_ms bigint NOT NULL
);


--
-- Name: players; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.players (
    id text NOT NULL,
    token_hash bytea NOT NULL,
    display_name text NOT NULL,
    created_ms bigint NOT NULL
);


--
-- Name: score_counts; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.score_counts (
    board text NOT NULL,
    level integer NOT NULL,
    bucket bigint NOT NULL,
    shard integer NOT NULL,
    n bigint NOT NULL
);


--
-- Name: scores; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.scores (
    board text NOT NULL,
    player text NOT NULL,
    score bigint NOT NULL,
    sort_key bigint NOT NULL,
    achieved_ms bigint NOT NULL
);


--
-- Name: slots; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.slots (
    player text NOT NULL,
    name text NOT NULL,
    version bigint NOT NULL,
    saved_ms bigint NOT NULL,
    description text NOT NULL,
    played_ms bigint NOT NULL,
    data bytea NOT NULL
);


--
-- Data for Name: crash_reports; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.crash_reports (player, day, received_ms, fatal, message, stack, custom_keys) FROM stdin;
9515bec90bba679350299b1eda882b34	2027-01-03	1798967534047	1	boom 0	at Cat::Merge	{"mode":"normal"}
1f4c39a4de3571f064451172ab16c3ef	2027-01-03	1798967534099	0	boom 1	at Cat::Merge	{"mode":"normal"}
9df7506be309ee9dc13c5fa295996e7f	2027-01-03	1798967534147	1	boom 2	at Cat::Merge	{"mode":"normal"}
14210efdbcfa46fd7ee9e9d8cdde3c54	2027-01-03	1798967534195	0	boom 3	at Cat::Merge	{"mode":"normal"}
58240da76c0ee560c7d3681c833c1e70	2027-01-03	1798967534235	1	boom 4	at Cat::Merge	{"mode":"normal"}
\.


--
-- Data for Name: events; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.events (player, name, day, value, event_ms, received_ms) FROM stdin;
9515bec90bba679350299b1eda882b34	play_start_n	2027-01-03	1	1798967534039	1798967534040
9515bec90bba679350299b1eda882b34	coins_0	2027-01-03	0	0	1798967534040
1f4c39a4de3571f064451172ab16c3ef	play_start_n	2027-01-03	1	1798967534095	1798967534095
1f4c39a4de3571f064451172ab16c3ef	coins_1	2027-01-03	1	0	1798967534095
9df7506be309ee9dc13c5fa295996e7f	play_start_n	2027-01-03	1	1798967534139	1798967534143
9df7506be309ee9dc13c5fa295996e7f	coins_2	2027-01-03	2	0	1798967534143
14210efdbcfa46fd7ee9e9d8cdde3c54	play_start_n	2027-01-03	1	1798967534187	1798967534191
14210efdbcfa46fd7ee9e9d8cdde3c54	coins_3	2027-01-03	3	0	1798967534191
58240da76c0ee560c7d3681c833c1e70	play_start_n	2027-01-03	1	1798967534231	1798967534231
58240da76c0ee560c7d3681c833c1e70	coins_4	2027-01-03	4	0	1798967534231
\.


--
-- Data for Name: players; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.players (id, token_hash, display_name, created_ms) FROM stdin;
9515bec90bba679350299b1eda882b34	\\xab20d2677da8d1a9ea9315832feec902ab2f5d3c113f54d5c94c6d396fdef16e	Mittens	1798967533996
1f4c39a4de3571f064451172ab16c3ef	\\x8dad28171fb49d5876292b7e49520864655d08b5bd4951c4b49e4f8a4b30bda9	Ça va 猫	1798967534051
9df7506be309ee9dc13c5fa295996e7f	\\x734861955da9e9c6f18e6a6cc7607f7dde6c4f5ddb46277da62a1631e324812b		1798967534103
14210efdbcfa46fd7ee9e9d8cdde3c54	\\x2d32d1042643de29f8871fc90c8ff52b01ff4a083b90f9f47047d1b5df93acbb	Tabby	1798967534151
58240da76c0ee560c7d3681c833c1e70	\\x4326ce9bb5e19e1e2e66157c9227382afc74fe933ec4443a94aaa74754704c39	Nyan	1798967534199
\.


--
-- Data for Name: score_counts; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.score_counts (board, level, bucket, shard, n) FROM stdin;
purrfall.normal	0	99999000	4	1
purrfall.normal	6	1562484	4	1
purrfall.normal	12	24413	4	1
purrfall.normal	18	381	4	1
purrfall.speed	0	99999300	6	1
purrfall.speed	6	1562489	6	1
purrfall.speed	12	24413	6	1
purrfall.speed	18	381	6	1
purrfall.min	0	99999500	3	1
purrfall.min	6	1562492	3	1
purrfall.min	12	24413	3	1
purrfall.min	18	381	3	1
purrfall.score	0	60000	0	1
purrfall.score	6	937	0	1
purrfall.score	12	14	0	1
purrfall.score	18	0	0	1
purrfall.normal	0	99998000	5	1
purrfall.normal	6	1562468	5	1
purrfall.normal	12	24413	5	1
purrfall.normal	18	381	5	1
purrfall.speed	0	99999400	1	1
purrfall.speed	6	1562490	1	1
purrfall.speed	12	24413	1	1
purrfall.speed	18	381	1	1
purrfall.min	0	99999500	0	1
purrfall.min	6	1562492	0	1
purrfall.score	0	65000	5	1
purrfall.score	6	1015	5	1
purrfall.score	12	15	5	1
purrfall.score	18	0	5	1
purrfall.normal	0	99997000	1	1
purrfall.normal	6	1562453	1	1
purrfall.normal	12	24413	1	1
purrfall.normal	18	381	1	1
purrfall.speed	0	99999500	2	1
purrfall.speed	6	1562492	2	1
purrfall.min	0	99999500	2	1
purrfall.min	6	1562492	2	1
purrfall.min	12	24413	2	1
purrfall.min	18	381	2	1
purrfall.score	0	70000	3	1
purrfall.score	6	1093	3	1
purrfall.score	12	17	3	1
purrfall.score	18	0	3	1
purrfall.normal	0	99996000	6	1
purrfall.normal	6	1562437	6	1
purrfall.normal	12	24413	6	1
purrfall.normal	18	381	6	1
purrfall.speed	0	99999600	2	1
purrfall.speed	6	1562493	2	1
purrfall.speed	12	24413	2	2
purrfall.speed	18	381	2	2
purrfall.min	0	99999730	0	1
purrfall.min	6	1562495	0	1
purrfall.min	12	24413	0	2
purrfall.min	18	381	0	2
purrfall.score	0	75000	4	1
purrfall.score	6	1171	4	1
purrfall.score	12	18	4	1
purrfall.score	18	0	4	1
purrfall.normal	0	99995000	7	1
purrfall.normal	6	1562421	7	1
purrfall.normal	12	24412	7	1
purrfall.normal	18	381	7	1
purrfall.min	0	99999640	4	1
purrfall.min	6	1562494	4	1
purrfall.min	12	24413	4	1
purrfall.min	18	381	4	1
purrfall.score	0	80000	1	1
purrfall.score	6	1250	1	1
purrfall.score	12	19	1	1
purrfall.score	18	0	1	1
\.


--
-- Data for Name: scores; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.scores (board, player, score, sort_key, achieved_ms) FROM stdin;
purrfall.normal	9515bec90bba679350299b1eda882b34	1000	99999000	1798967534011
purrfall.speed	9515bec90bba679350299b1eda882b34	700	99999300	1798967534020
purrfall.min	9515bec90bba679350299b1eda882b34	500	99999500	1798967534028
purrfall.score	9515bec90bba679350299b1eda882b34	60000	60000	1798967534032
purrfall.normal	1f4c39a4de3571f064451172ab16c3ef	2000	99998000	1798967534055
purrfall.speed	1f4c39a4de3571f064451172ab16c3ef	600	99999400	1798967534060
purrfall.min	1f4c39a4de3571f064451172ab16c3ef	500	99999500	1798967534064
purrfall.score	1f4c39a4de3571f064451172ab16c3ef	65000	65000	1798967534072
purrfall.normal	9df7506be309ee9dc13c5fa295996e7f	3000	99997000	1798967534107
purrfall.speed	9df7506be309ee9dc13c5fa295996e7f	500	99999500	1798967534111
purrfall.min	9df7506be309ee9dc13c5fa295996e7f	500	99999500	1798967534116
purrfall.score	9df7506be309ee9dc13c5fa295996e7f	70000	70000	1798967534120
purrfall.normal	14210efdbcfa46fd7ee9e9d8cdde3c54	4000	99996000	1798967534163
purrfall.speed	14210efdbcfa46fd7ee9e9d8cdde3c54	400	99999600	1798967534167
purrfall.min	14210efdbcfa46fd7ee9e9d8cdde3c54	270	99999730	1798967534175
purrfall.score	14210efdbcfa46fd7ee9e9d8cdde3c54	75000	75000	1798967534180
purrfall.normal	58240da76c0ee560c7d3681c833c1e70	5000	99995000	1798967534211
purrfall.min	58240da76c0ee560c7d3681c833c1e70	360	99999640	1798967534215
purrfall.score	58240da76c0ee560c7d3681c833c1e70	80000	80000	1798967534220
\.


--
-- Data for Name: slots; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.slots (player, name, version, saved_ms, description, played_ms, data) FROM stdin;
9515bec90bba679350299b1eda882b34	user_data	1	1798967534036	saved 0	0	\\x00070e151c232a31383f464d545b626970777e858c939aa1a8afb6bdc4cbd2d9e0e7eef5fc030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dce3eaf1f8ff060d141b222930373e454c535a61686f767d848b9299a0a7aeb5bcc3cad1d8dfe6edf4fb020910171e252c333a41484f565d646b727980878e959ca3aab1b8bfc6cdd4dbe2e9f0f7fe050c131a21282f363d444b525960676e757c838a91989fa6adb4bbc2c9d0d7dee5ecf3fa01080f161d242b323940474e555c636a71787f868d949ba2a9b0b7bec5ccd3dae1e8eff6fd040b121920272e353c434a51585f666d747b828990979ea5acb3bac1c8cfd6dde4ebf2f900070e151c232a31383f464d545b626970777e858c939aa1a8afb6bdc4cbd2d9e0e7eef5fc030a11181f262d
1f4c39a4de3571f064451172ab16c3ef	user_data	2	1798967534083	saved 1	1000	\\x0109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9
1f4c39a4de3571f064451172ab16c3ef	extra.slot-2	1	1798967534092		0	\\x0001022062696e617279
9df7506be309ee9dc13c5fa295996e7f	user_data	3	1798967534135	saved 2	2000	\\x020b141d262f38414a535c656e778089929ba4adb6bfc8d1dae3ecf5fe071019222b343d464f58616a737c858e97a0a9b2bbc4cdd6dfe8f1fa030c151e273039424b545d666f78818a939ca5aeb7c0c9d2dbe4edf6ff08111a232c353e475059626b747d868f98a1aab3bcc5ced7e0e9f2fb040d161f28313a434c555e677079828b949da6afb8c1cad3dce5eef70009121b242d363f48515a636c757e879099a2abb4bdc6cfd8e1eaf3fc050e172029323b444d565f68717a838c959ea7b0b9c2cbd4dde6eff8010a131c252e374049525b646d767f88919aa3acb5bec7d0d9e2ebf4fd060f18212a333c454e576069727b848d969fa8b1bac3ccd5dee7f0f9020b141d262f38414a535c656e778089929ba4adb6bfc8d1dae3ecf5fe071019222b343d464f58616a737c858e97a0a9b2bbc4cdd6dfe8f1fa030c151e273039424b545d666f78818a939ca5aeb7c0c9d2dbe4edf6ff08111a232c353e475059626b747d868f98a1aab3bcc5ced7e0e9f2fb040d161f28313a434c555e677079828b949da6afb8c1cad3dce5eef70009
14210efdbcfa46fd7ee9e9d8cdde3c54	user_data	1	1798967534184	saved 0	0	\\x000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a
58240da76c0ee560c7d3681c833c1e70	user_data	2	1798967534227	saved 1	1000	\\x010c17222d38434e59646f7a85909ba6b1bcc7d2dde8f3fe09141f2a35404b56616c77828d98a3aeb9c4cfdae5f0fb06111c27323d48535e69747f8a95a0abb6c1ccd7e2edf8030e19242f3a45505b66717c87929da8b3bec9d4dfeaf5000b16212c37424d58636e79848f9aa5b0bbc6d1dce7f2fd08131e29343f4a55606b76818c97a2adb8c3ced9e4effa05101b26313c47525d68737e89949faab5c0cbd6e1ecf7020d18232e39444f5a65707b86919ca7b2bdc8d3dee9f4ff0a15202b36414c57626d78838e99a4afbac5d0dbe6f1fc07121d28333e49545f6a75808b96a1acb7c2cdd8e3eef9040f1a25303b46515c67727d88939ea9b4bfcad5e0ebf6010c17222d38434e59646f7a85909ba6b1bcc7d2dde8f3fe09141f2a35404b56616c77828d98a3aeb9c4cfdae5f0fb06111c27323d48535e69747f8a95a0abb6c1ccd7e2edf8030e19242f3a45505b66717c87929da8b3bec9d4dfeaf5000b16212c37424d58636e79848f9aa5b0bbc6d1dce7f2fd08131e29343f4a55606b76818c97a2adb8c3ced9e4effa05101b26313c47525d68737e89949faab5c0cbd6e1ecf7020d18232e39444f5a65707b86919ca7b2bdc8d3dee9f4ff0a15202b36414c57626d78838e99a4afbac5d0dbe6f1fc07121d28333e49545f6a75808b96a1acb7c2cdd8e3eef9040f1a25303b46515c6772
\.


--
-- Name: players players_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.players
    ADD CONSTRAINT players_pkey PRIMARY KEY (id);


--
-- Name: score_counts score_counts_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.score_counts
    ADD CONSTRAINT score_counts_pkey PRIMARY KEY (board, level, bucket, shard);


--
-- Name: scores scores_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.scores
    ADD CONSTRAINT scores_pkey PRIMARY KEY (board, player);


--
-- Name: slots slots_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.slots
    ADD CONSTRAINT slots_pkey PRIMARY KEY (player, name);


--
-- Name: events_day; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX events_day ON public.events USING btree (day, name);


--
-- Name: scores_order; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX scores_order ON public.scores USING btree (board, sort_key, achieved_ms, player);


--
-- Name: scores scores_player_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.scores
    ADD CONSTRAINT scores_player_fkey FOREIGN KEY (player) REFERENCES public.players(id);


--
-- Name: slots slots_player_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.slots
    ADD CONSTRAINT slots_player_fkey FOREIGN KEY (player) REFERENCES public.players(id);


--
-- PostgreSQL database dump complete
--


